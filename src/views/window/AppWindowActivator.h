#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// An invisible item of the main window: as soon as it is placed in its window it brings the application
// and that window to the front.
class AppWindowActivator : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

public:
    using QQuickItem::QQuickItem;

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;
};

#pragma once

#include "views/controls/LightButton.h"

class QQuickRectangle;

// One small square icon button under a reply, with its help text as tooltip: the pointer's hover fills it
// faintly. It draws its icon itself and makes its fill only once the pointer comes.
class ActionIcon : public LightButton {
    Q_OBJECT
    QML_ELEMENT
    // The symbol table's icon it shows.
    Q_PROPERTY(QString systemName READ systemName WRITE setSystemName NOTIFY systemNameChanged)

public:
    explicit ActionIcon(QQuickItem *parent = nullptr);

    QString systemName() const { return m_systemName; }
    void setSystemName(const QString &systemName);

signals:
    void systemNameChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *node, UpdatePaintNodeData *) override;

private:
    // The symbol in the theme's colour.
    void chooseIcon();
    void showHoverFill();

    QString m_systemName;
    QQuickRectangle *m_hoverFill = nullptr;
};

#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The few colours the design fixes outside the palette, in one place: `FixedColors.systemGreen`.
class FixedColors : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor systemGreen READ systemGreen CONSTANT)

public:
    using QObject::QObject;

    static QColor systemGreen() { return QColor(0x34, 0xC7, 0x59); }
};

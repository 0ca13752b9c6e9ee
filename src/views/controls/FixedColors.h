#pragma once

#include "app/TavoBrand.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The few colours the design fixes outside the palette, in one place: `FixedColors.systemGreen`.
class FixedColors : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor systemGreen READ systemGreen CONSTANT)
    Q_PROPERTY(QColor systemYellow READ systemYellow CONSTANT)
    Q_PROPERTY(QColor white READ white CONSTANT)
    Q_PROPERTY(QColor black READ black CONSTANT)
    Q_PROPERTY(QColor cardShadow READ cardShadow CONSTANT)
    Q_PROPERTY(QColor systemOrange READ systemOrange CONSTANT)
    Q_PROPERTY(QColor systemRed READ systemRed CONSTANT)
    Q_PROPERTY(QColor amber READ amber CONSTANT)
    Q_PROPERTY(QColor tavoAccent READ tavoAccent CONSTANT)

public:
    using QObject::QObject;

    static QColor systemGreen() { return QColor(0x34, 0xC7, 0x59); }
    // The star of a favourite model.
    static QColor systemYellow() { return QColor(0xFF, 0xCC, 0x00); }
    // Text and knobs on accent and destructive fills, whatever the palette.
    static QColor white() { return QColor(Qt::white); }
    static QColor black() { return QColor(Qt::black); }
    // The shadow of dialog cards and sheets: black at 30 %.
    static QColor cardShadow() { return QColor(0, 0, 0, 77); }
    // The warning sign of the agent tools' confirmations, a reply's speed badge, the symbols of the
    // composer's setup hint and notice.
    static QColor systemOrange() { return QColor(0xFF, 0x95, 0x00); }
    static QColor systemRed() { return QColor(0xFF, 0x3B, 0x30); }
    // The "BETA" label of the settings list.
    static QColor amber() { return QColor(0xF5, 0x9E, 0x0B); }
    // The maker's mark, whatever the palette and the accent.
    static QColor tavoAccent() { return TavoBrand::accent(); }
};

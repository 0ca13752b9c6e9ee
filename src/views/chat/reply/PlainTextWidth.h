#pragma once

#include <QFont>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// How wide plain text is laid out unwrapped: its widest line. A wrapping text item of Qt Quick reports the
// width of all its lines side by side as its own, which would make a bubble around it too wide.
class PlainTextWidth : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static qreal of(const QString &text, const QFont &font);
};

#pragma once

#include <QFont>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The height of the composer's message field for a text: one line at least (46), 220 at most; longer
// texts scroll inside the field.
namespace MessageFieldMetrics {
inline constexpr qreal minimumHeight = 46;
inline constexpr qreal maximumHeight = 220;

// The text (one space when empty) laid out in `font` at the field's width less its 12 of margins (at
// least 120), rounded up, plus 8, held between the two heights.
qreal heightFor(const QString &text, qreal fieldWidth, const QFont &font);
} // namespace MessageFieldMetrics

// The same for QML, in the application's sans face.
class MessageFieldMetricsForQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(MessageFieldMetrics)
    QML_SINGLETON
    Q_PROPERTY(qreal minimumHeight READ minimumHeight CONSTANT)
    Q_PROPERTY(qreal maximumHeight READ maximumHeight CONSTANT)

public:
    using QObject::QObject;

    static qreal minimumHeight() { return MessageFieldMetrics::minimumHeight; }
    static qreal maximumHeight() { return MessageFieldMetrics::maximumHeight; }

    Q_INVOKABLE qreal heightFor(const QString &text, qreal fieldWidth, qreal fontSize) const;
};

#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The copy action of a code block: puts the text on the clipboard and shows "Copied" until 1.5 seconds
// after the click. Each click queues its own reset; a second click does not push the first one back.
class CopyFeedback : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool copied READ copied NOTIFY copiedChanged)

public:
    static constexpr int resetAfterMs = 1500;

    using QObject::QObject;

    bool copied() const { return m_copied; }
    Q_INVOKABLE void copy(const QString &text);

signals:
    void copiedChanged();

private:
    void setCopied(bool copied);

    bool m_copied = false;
};

/*
 * Fills the clipboard and keeps a flag that a timer clears.
 */
#include "views/chat/CopyFeedback.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>

void CopyFeedback::copy(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    setCopied(true);
    // With this as context, the reset is dropped if the object is destroyed first.
    QTimer::singleShot(resetAfterMs, this, [this] { setCopied(false); });
}

void CopyFeedback::setCopied(bool copied)
{
    if (copied == m_copied)
        return;
    m_copied = copied;
    emit copiedChanged();
}

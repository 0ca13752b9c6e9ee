/*
 * Recognises the reply that waits for a picture by its fields and fixed text, and rewrites
 * leftovers in loaded chats as error lines.
 */
#include "images/ImageTurnPlaceholder.h"

#include <algorithm>

namespace ImageTurnPlaceholder {

const QString text = QStringLiteral("Generating image\u2026");
const QString interruptedText =
    QStringLiteral("The picture never arrived: Ovri was closed while it was being made. Send the prompt again to retry.");

bool isPlaceholder(const ChatMessage &message)
{
    // The text alone is not enough: a user's message with the same words must not match.
    return !message.isUser && !message.isError && message.attachments.isEmpty() && !message.generationStartTime
        && message.content == text;
}

bool settleInterrupted(QList<Conversation> &conversations)
{
    bool changed = false;
    for (qsizetype c = 0; c < conversations.size(); ++c) {
        // Read through a const view first: writing would copy every chat's messages.
        const QList<ChatMessage> &messages = std::as_const(conversations).at(c).messages;
        if (std::none_of(messages.cbegin(), messages.cend(), isPlaceholder))
            continue;
        for (ChatMessage &message : conversations[c].messages) {
            if (isPlaceholder(message)) {
                message.content = interruptedText;
                // With the flag set and the text replaced, isPlaceholder no longer matches, so a
                // second pass changes nothing.
                message.isError = true;
            }
        }
        changed = true;
    }
    return changed;
}

} // namespace ImageTurnPlaceholder

/*
 * Walks the old and the new list side by side with one index in each, so a single pass yields the
 * removals and the changed positions. It gives up early once these exceed the limit.
 */
#include "core/ConversationListEdit.h"

#include <QSet>

#include <algorithm>

qsizetype indexOfConversation(const QList<Conversation> &conversations, const QUuid &id)
{
    const auto it = std::find_if(conversations.cbegin(), conversations.cend(),
                                 [&](const Conversation &c) { return c.id == id; });
    return it == conversations.cend() ? -1 : it - conversations.cbegin();
}

std::optional<ConversationListEdit> ConversationListEdit::between(const QList<Conversation> &before,
                                                                  const QList<Conversation> &after, qsizetype limit)
{
    ConversationListEdit edit;
    const auto overLimit = [&] { return edit.removed.size() + edit.changed.size() > limit; };
    qsizetype a = 0;
    // `a` moves on only at a match. From A B C to A C D, B is removed, C matches at 1, and D is
    // left for the loop below as position 2.
    for (qsizetype b = 0; b < before.size(); ++b) {
        if (a < after.size() && after.at(a).id == before.at(b).id) {
            if (!(after.at(a) == before.at(b)))
                edit.changed.append(a);
            ++a;
        } else {
            edit.removed.append(before.at(b).id);
        }
        if (overLimit())
            return std::nullopt;
    }
    for (; a < after.size(); ++a) {
        edit.changed.append(a);
        if (overLimit())
            return std::nullopt;
    }
    // A chat taken as gone that is still there has moved.
    if (!edit.removed.isEmpty()) {
        // A chat inserted midway ends here too: from A B to A X B, B counts as removed yet is
        // still in `after`.
        const QSet<QUuid> removed(edit.removed.cbegin(), edit.removed.cend());
        for (const Conversation &conversation : after) {
            if (removed.contains(conversation.id))
                return std::nullopt;
        }
    }
    return edit;
}

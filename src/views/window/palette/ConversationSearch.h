#pragma once

#include "core/Conversation.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

// Finds chats by their title or the text of any of their messages, case-insensitively: the lower-case
// candidate contains the lower-case query. The texts are searched as they are held, with no lower-case copy
// of them: compressed ones are decompressed a message at a time and read as UTF-8. The chats are shared
// between the cores and each stops at its first match. A query that extends the previous one only looks at
// the chats the previous one found.
class ConversationSearch {
public:
    // The chats of `conversations` (in their order) that match `query`, which is already in lower case
    // and not empty.
    QList<Conversation> matching(const QList<Conversation> &conversations, const QString &query);

    // The chats changed: the ones found before may no longer be the ones that match.
    void forget();

private:
    QString m_lastQuery;
    QSet<QUuid> m_lastMatches;
};

#pragma once

#include "core/Conversation.h"

#include <QHash>
#include <QSet>
#include <QList>
#include <QString>
#include <QStringList>

// Finds chats by their title or the text of any of their messages, case-insensitively: the lower-case
// candidate contains the lower-case query. The lower-case texts are made once per chat and kept while the
// chat's messages stay the same, so typing scans text without converting it again; a query that extends
// the previous one only looks at the chats the previous one found.
class ConversationSearch {
public:
    // The chats of `conversations` (in their order) that match `query`, which is already in lower case
    // and not empty.
    QList<Conversation> matching(const QList<Conversation> &conversations, const QString &query);

    // Brings the lower-case texts in step with `conversations`: new or changed chats are read, chats that
    // are gone are forgotten.
    void update(const QList<Conversation> &conversations);

private:
    struct Folded {
        QString title;                // the source title
        QList<ChatMessage> messages;  // the source messages (shared, not copied)
        QString lowerTitle;
        QStringList lowerContents;
    };

    bool matches(const Folded &folded, const QString &query) const;

    QHash<QUuid, Folded> m_folded;
    QString m_lastQuery;
    QSet<QUuid> m_lastMatches;
};

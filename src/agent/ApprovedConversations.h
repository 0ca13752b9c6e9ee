#pragma once

#include <QSet>
#include <QString>
#include <QUuid>

class UserDefaults;

// The chats in which the user allowed running generated code, or computer control for the rest of the
// chat. Each set lives in the settings as a JSON array of upper-case UUID texts and is read and written
// at every use, so nothing stale is kept in memory.
class ApprovedConversations {
public:
    enum class Kind { run, desktop };

    explicit ApprovedConversations(UserDefaults &defaults);

    bool contains(Kind kind, const QUuid &conversationId) const;
    void add(Kind kind, const QUuid &conversationId);

    // A deleted chat takes its approvals with it.
    void forget(const QSet<QUuid> &conversationIds);
    void forgetAll();

    static QString defaultsKey(Kind kind);

private:
    QSet<QUuid> read(Kind kind) const;
    void write(Kind kind, const QSet<QUuid> &ids);

    UserDefaults &m_defaults;
};

/*
 * Keeps one set of chat ids per kind of approval, each under its own settings key. Every change
 * reads the stored set, alters the copy and writes the whole array back, and a change that would
 * alter nothing is not written.
 */
#include "agent/ApprovedConversations.h"
#include "core/JsonFields.h"
#include "platform/UserDefaults.h"

#include <QJsonArray>
#include <QJsonDocument>

ApprovedConversations::ApprovedConversations(UserDefaults &defaults) : m_defaults(defaults) {}

QString ApprovedConversations::defaultsKey(Kind kind)
{
    return kind == Kind::run ? QStringLiteral("approved_run_conversations")
                             : QStringLiteral("approved_desktop_conversations");
}

bool ApprovedConversations::contains(Kind kind, const QUuid &conversationId) const
{
    return read(kind).contains(conversationId);
}

void ApprovedConversations::add(Kind kind, const QUuid &conversationId)
{
    QSet<QUuid> ids = read(kind);
    if (ids.contains(conversationId))
        return;
    ids.insert(conversationId);
    write(kind, ids);
}

void ApprovedConversations::forget(const QSet<QUuid> &conversationIds)
{
    for (Kind kind : {Kind::run, Kind::desktop}) {
        const QSet<QUuid> ids = read(kind);
        // Removing the last id stores an empty array, which reads back as no approvals, just as a
        // removed key does.
        if (ids.intersects(conversationIds))
            write(kind, ids - conversationIds);
    }
}

void ApprovedConversations::forgetAll()
{
    for (Kind kind : {Kind::run, Kind::desktop})
        m_defaults.remove(defaultsKey(kind));
}

// Anything but a JSON array of UUID texts reads as no approvals: the user is simply asked again.
QSet<QUuid> ApprovedConversations::read(Kind kind) const
{
    // A key that was never set gives no valid document, so it takes the same way out as damaged
    // data.
    const QJsonDocument document = QJsonDocument::fromJson(m_defaults.data(defaultsKey(kind)));
    if (!document.isArray())
        return {};
    QSet<QUuid> ids;
    for (const QJsonValue &value : document.array()) {
        const QUuid id = QUuid::fromString(value.toString());
        // toString() gives an empty text for a value that is not a string. One bad entry drops the
        // whole set, and the next add() then stores only its own id.
        if (!value.isString() || id.isNull())
            return {};
        ids.insert(id);
    }
    return ids;
}

void ApprovedConversations::write(Kind kind, const QSet<QUuid> &ids)
{
    QJsonArray array;
    for (const QUuid &id : ids)
        array.append(JsonFields::uuidText(id));
    m_defaults.setData(defaultsKey(kind), QJsonDocument(array).toJson(QJsonDocument::Compact));
}

#pragma once

#include "core/ChatMessage.h"
#include "core/JsonFields.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

// One saved chat. `updatedAt` is the sort key of every conversation list.
struct Conversation {
    QUuid id{};
    QString title{};
    QList<ChatMessage> messages{};
    QDateTime createdAt{};
    QDateTime updatedAt{};
    bool hasUnread = false;
    std::optional<QUuid> projectId{}; // absent = unfiled
    std::optional<bool> isPinned{};   // absent and false both mean not pinned
    // False for a chat listed from the store's summary before its messages were read: `messages` is empty
    // and says nothing of what the chat holds, and the store never writes such a chat to its file.
    bool messagesLoaded = true;

    bool operator==(const Conversation &) const = default;

    bool pinned() const { return isPinned.value_or(false); }
    // The attachments of every message, in order.
    QList<MessageAttachment> attachments() const;
};

// The chat as a summary lists it: every field but the messages, which are not read.
Conversation summaryOf(const Conversation &conversation);

QJsonObject toJson(const Conversation &conversation, DateForm form = DateForm::SecondsSince2001);
template <>
Conversation fromJson<Conversation>(const QJsonObject &object, DateForm form);
template <>
Conversation fromJson<Conversation>(const InPlaceJsonValue &object, DateForm form);

#pragma once

#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

class ConfirmationGates;
struct AgentToolServices;
struct ChatMessage;

// What the tool executor needs of the chat it works for.
class AgentToolContext {
public:
    virtual ~AgentToolContext() = default;

    // The conversation the send belongs to; none for a chat that has not been saved yet.
    virtual std::optional<QUuid> conversationId() const = 0;
    // The chat's messages before the reply being answered, oldest first.
    virtual QList<ChatMessage> messagesBeforeReply() const = 0;
    // The one-line status of the tool step that is working; none when no step works.
    virtual void setAgentActivityText(const std::optional<QString> &text) = 0;
    // Lines for the workspace console: what succeeded ("✓ …"), and what failed or was not allowed ("✗ …").
    virtual void appendConsoleStatus(const QString &text) = 0;
    virtual void appendConsoleError(const QString &text) = 0;
    virtual ConfirmationGates &confirmationGates() = 0;
    // The runner, connections and switches the outside-acting steps use; the application's shared ones
    // unless a test brings its own.
    virtual AgentToolServices &services();
};

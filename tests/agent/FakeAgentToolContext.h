#pragma once
// A chat for the tool executor to work for: set its messages and id, read back what the executor showed.

#include "agent/AgentToolContext.h"
#include "core/ChatMessage.h"

#include <QStringList>
#include <functional>

class FakeAgentToolContext : public AgentToolContext {
public:
    explicit FakeAgentToolContext(ConfirmationGates &gates) : m_gates(gates) {}

    std::optional<QUuid> chatId = QUuid::createUuid();
    QList<ChatMessage> earlierMessages;
    QStringList activity; // every value the activity line took, "(none)" when cleared
    QStringList console;  // "status: …" and "stderr: …" lines as written
    std::function<void()> onConsoleLine;

    std::optional<QUuid> conversationId() const override { return chatId; }
    QList<ChatMessage> messagesBeforeReply() const override { return earlierMessages; }
    void setAgentActivityText(const std::optional<QString> &text) override
    {
        activity << text.value_or(QStringLiteral("(none)"));
    }
    void appendConsoleStatus(const QString &text) override { log("status: " + text); }
    void appendConsoleError(const QString &text) override { log("stderr: " + text); }
    ConfirmationGates &confirmationGates() override { return m_gates; }

private:
    void log(const QString &line)
    {
        console << line;
        if (onConsoleLine)
            onConsoleLine();
    }

    ConfirmationGates &m_gates;
};

#pragma once

#include "agent/ApprovedConversations.h"
#include "agent/ConfirmationSlot.h"
#include "app/DesktopConfirmDecision.h"
#include "app/PendingDesktopCall.h"
#include "app/PendingMCPCall.h"
#include "computer/DesktopTool.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QUuid>
#include <optional>

class AlwaysAllowStore;
class UserDefaults;
struct MCPServerDefinition;

// The three gates that the tool executor awaits before it runs generated code, calls a tool of an outside
// service or acts on the computer. A gate answers at once when the always-allow switch or an approval of
// the chat lets the request through; otherwise it publishes the request, which the window shows as a
// dialog, and waits for the user's answer. Main thread only.
class ConfirmationGates : public QObject {
    Q_OBJECT
public:
    ConfirmationGates(UserDefaults &defaults, AlwaysAllowStore &alwaysAllow, QObject *parent = nullptr);

    // The requests on show; none while nothing waits.
    const std::optional<QString> &pendingRunConfirmation() const { return m_run.pending(); }
    const std::optional<PendingMCPCall> &pendingMCPCallConfirmation() const { return m_mcp.pending(); }
    const std::optional<PendingDesktopCall> &pendingDesktopCallConfirmation() const { return m_desktop.pending(); }

    // Approvals are recorded for `conversationId`, the chat that asked, never the one open when the user
    // answers.
    QCoro::Task<bool> confirmRunIfNeeded(QString path, std::optional<QUuid> conversationId);
    QCoro::Task<bool> confirmMCPCallIfNeeded(MCPServerDefinition server, QString tool, QString argumentsJSON);
    QCoro::Task<bool> confirmDesktopCallIfNeeded(DesktopTool tool, QJsonObject arguments,
                                                 std::optional<QUuid> conversationId);

    // The dialogs' answers; an answer while nothing waits changes nothing.
    void respondToRunConfirmation(bool allow);
    void respondToMCPCallConfirmation(bool allow);
    void respondToDesktopCallConfirmation(DesktopConfirmDecision decision);

    // Stopping a send, switching or starting a chat and deleting chats answer every waiting gate with deny.
    void denyWaitingConfirmations();

    ApprovedConversations &approvals() { return m_approvals; }

signals:
    void pendingRunConfirmationChanged();
    void pendingMCPCallConfirmationChanged();
    void pendingDesktopCallConfirmationChanged();

private:
    AlwaysAllowStore &m_alwaysAllow;
    ApprovedConversations m_approvals;
    ConfirmationSlot<QString, bool> m_run;
    ConfirmationSlot<PendingMCPCall, bool> m_mcp;
    ConfirmationSlot<PendingDesktopCall, DesktopConfirmDecision> m_desktop;
};

/*
 * Puts the confirmation gates behind the view model's own interface: their change signals are
 * passed on as its signals, pending questions are read straight from the gates, and answers go
 * back to them. No copy of a question is kept here, so there is nothing to bring in step with the
 * gates.
 */
#include "app/ChatViewModel.h"

#include "agent/ConfirmationGates.h"

// Meant to run once per view model: a second call would connect again, and each change would then
// be signalled twice.
void ChatViewModel::connectConfirmationGates()
{
    const ConfirmationGates *gates = m_confirmationGates;
    connect(gates, &ConfirmationGates::pendingRunConfirmationChanged, this, &ChatViewModel::pendingRunConfirmationChanged);
    connect(gates, &ConfirmationGates::pendingMCPCallConfirmationChanged, this,
            &ChatViewModel::pendingMCPCallConfirmationChanged);
    connect(gates, &ConfirmationGates::pendingDesktopCallConfirmationChanged, this,
            &ChatViewModel::pendingDesktopCallConfirmationChanged);
}

const std::optional<QString> &ChatViewModel::pendingRunConfirmation() const
{
    return m_confirmationGates->pendingRunConfirmation();
}

const std::optional<PendingMCPCall> &ChatViewModel::pendingMCPCallConfirmation() const
{
    return m_confirmationGates->pendingMCPCallConfirmation();
}

const std::optional<PendingDesktopCall> &ChatViewModel::pendingDesktopCallConfirmation() const
{
    return m_confirmationGates->pendingDesktopCallConfirmation();
}

void ChatViewModel::respondToRunConfirmation(bool allow)
{
    m_confirmationGates->respondToRunConfirmation(allow);
}

void ChatViewModel::respondToMCPCallConfirmation(bool allow)
{
    m_confirmationGates->respondToMCPCallConfirmation(allow);
}

void ChatViewModel::respondToDesktopCallConfirmation(DesktopConfirmDecision decision)
{
    m_confirmationGates->respondToDesktopCallConfirmation(decision);
}

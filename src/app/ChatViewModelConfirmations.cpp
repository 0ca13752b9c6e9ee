#include "app/ChatViewModel.h"

namespace {
// Empties the slot before resuming, so a gate that waits again at once keeps its new continuation.
template <typename Answer>
void resume(std::function<void(Answer)> &slot, Answer answer)
{
    if (const auto continuation = std::exchange(slot, nullptr))
        continuation(answer);
}
} // namespace

void ChatViewModel::respondToRunConfirmation(bool allow)
{
    resume(m_runConfirmationContinuation, allow);
}

void ChatViewModel::respondToMCPCallConfirmation(bool allow)
{
    resume(m_mcpCallConfirmationContinuation, allow);
}

void ChatViewModel::respondToDesktopCallConfirmation(DesktopConfirmDecision decision)
{
    resume(m_desktopCallConfirmationContinuation, decision);
}

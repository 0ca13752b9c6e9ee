#include "app/ChatViewModel.h"

#include "agent/ConfirmationGates.h"
#include "providers/TypewriterStreamController.h"

void ChatViewModel::stopGeneration()
{
    // The reply already received still types out; the task ends at its next cancellation check.
    if (m_typewriter)
        m_typewriter->setStreamFinished(true);
    if (m_generationTask)
        m_generationTask->cancel();
    setGenerationTask(std::nullopt);
    // A stopped send must not stay parked at a gate.
    m_confirmationGates->denyWaitingConfirmations();
}

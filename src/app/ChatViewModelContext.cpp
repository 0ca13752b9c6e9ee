// Context window estimate of the chat view model.

#include "app/ChatViewModel.h"

#include "app/ContextWindowEstimator.h"
#include "core/Graphemes.h"
#include "local/LocalAIManager.h"

#include <QPointer>

int ChatViewModel::estimatedUsedTokens() const
{
    qint64 characters = 0;
    for (const ChatMessage &message : messages())
        characters += Graphemes::count(message.content.text());
    return ContextWindowEstimator::estimatedTokens(characters);
}

void ChatViewModel::refreshContextLimit()
{
    if (m_selectedModel.isEmpty()) {
        setContextLimitTokens(std::nullopt);
        return;
    }
    // Not kept and never cancelled; it writes only while its model is still the selected one, so the
    // last selection wins whatever order estimates finish in.
    [](QPointer<ChatViewModel> self, QString modelId) -> QCoro::Task<void> {
        std::optional<int> liveLength;
        LocalAIManager &local = LocalAIManager::shared();
        if (const auto record = local.record(modelId); record && record->backend == LocalBackend::ollama) {
            if (const auto status = co_await local.ollamaModelStatus(record->requestModelId))
                liveLength = status->contextLength;
        }
        const std::optional<int> limit = ContextWindowEstimator::contextLimit(modelId, liveLength);
        if (self && self->selectedModel() == modelId)
            self->setContextLimitTokens(limit);
    }(this, m_selectedModel);
}

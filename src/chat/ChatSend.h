#pragma once

#include "core/CancellationToken.h"
#include "local/LocalModelRecord.h"
#include "providers/CustomProviderConfig.h"

#include <QString>
#include <QUuid>
#include <optional>

// What one send fixes at its start and keeps for every round of its agent loop and for the learning
// after it: the chat it belongs to, the model and the provider that answers.
struct ChatSend {
    std::optional<QUuid> conversationId{}; // known once the user's message has been saved
    QString modelId{};
    std::optional<QString> modelName{};
    std::optional<CustomProviderConfig> customConfig{};
    std::optional<LocalModelRecord> localRecord{};
    QString apiKey{};
    CancellationToken cancellation{};
};

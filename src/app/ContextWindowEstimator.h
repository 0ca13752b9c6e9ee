#pragma once

#include <QString>
#include <optional>

// A rough context window of a model and how full a chat makes it; no provider's tokenizer involved.
namespace ContextWindowEstimator {

// The live length a local Ollama server reports when it is positive, else the tokens of the first
// known model-name pattern found in the lower-cased id, else nothing.
std::optional<int> contextLimit(const QString &modelId, std::optional<int> liveOllamaContextLength);

// "<percent>% of context" (capped at 100), or nothing for a limit of 0 or less or a share that
// rounds to 0%.
std::optional<QString> usageLabel(int usedTokens, int limitTokens);

// One token per four user-perceived characters, rounded up.
int estimatedTokens(qint64 characterCount);

} // namespace ContextWindowEstimator

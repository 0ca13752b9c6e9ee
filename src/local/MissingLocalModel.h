#pragma once

#include <QString>
#include <optional>

class LocalAIManager;

namespace MissingLocalModel {

// Why an Ollama model chosen earlier cannot be chatted with now that Ollama does not list it: Ollama is not
// installed, not running, or no longer has the model. Nothing for an id of no Ollama model, or of one that
// is listed.
std::optional<QString> reason(const LocalAIManager &manager, const QString &modelId);

} // namespace MissingLocalModel

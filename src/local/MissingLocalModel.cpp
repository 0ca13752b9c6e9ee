/*
 * Chooses the message for an Ollama model id that the manager does not own. The checks go from the
 * widest cause to the narrowest, so the user hears first of what has to be mended first.
 */
#include "local/MissingLocalModel.h"

#include "local/LocalAIError.h"
#include "local/LocalAIManager.h"

namespace MissingLocalModel {

std::optional<QString> reason(const LocalAIManager &manager, const QString &modelId)
{
    const QString prefix = QStringLiteral("ollama:");
    if (!modelId.startsWith(prefix) || manager.owns(modelId))
        return std::nullopt;
    if (!manager.installed().contains(LocalBackend::ollama))
        return LocalAIError::notInstalled(LocalBackend::ollama).text();
    if (!manager.isOllamaReachable())
        return QStringLiteral("Ollama isn't running. Start it in Settings → Ollama, then send again.");
    // Only the prefix is cut and the tag stays: "ollama:llama3.2:3b" is shown as "llama3.2:3b".
    return modelId.mid(prefix.size())
           + QStringLiteral(" isn't among Ollama's models any more. Download it again in Models, or pick another model.");
}

} // namespace MissingLocalModel

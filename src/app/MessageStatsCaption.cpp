/*
 * Builds the caption from the message's own figures, adding a part only when its figure is
 * present, and joins the parts with dots.
 */
#include "app/MessageStatsCaption.h"

#include <QStringList>

namespace MessageStatsCaption {

namespace {

QString runnerName(LocalBackend backend)
{
    switch (backend) {
    case LocalBackend::ollama: return QStringLiteral("Ollama");
    case LocalBackend::llamaCpp: return QStringLiteral("Llama.cpp");
    case LocalBackend::mlx: return QStringLiteral("MLX");
    }
    return {};
}

} // namespace

std::optional<QString> text(const ChatMessage &message, std::optional<LocalBackend> localBackend, bool showTokenSpeed)
{
    if (message.isUser || message.toolResult() || message.isError)
        return std::nullopt;
    // Without a model, both times and at least one token there is no caption at all, not a partial
    // one.
    if (!message.modelId || message.modelId->isEmpty() || !message.generationStartTime || !message.generationEndTime
        || message.generatedTokenCount < 1)
        return std::nullopt;

    QStringList parts;
    if (localBackend)
        parts << QStringLiteral("Ran locally · ") + runnerName(*localBackend);
    parts << QString::number(message.generatedTokenCount) + QStringLiteral(" tok");
    // Milliseconds become seconds: 250 tokens from 0 to 5000 ms give 5.0 s and "50 tok/s". A zero
    // or negative span drops the speed, which also avoids dividing by zero.
    const double seconds = double(message.generationStartTime->msecsTo(*message.generationEndTime)) / 1000.0;
    if (showTokenSpeed && seconds > 0)
        parts << QString::asprintf("%.0f tok/s", double(message.generatedTokenCount) / seconds);
    // A measured load time replaces the vaguer "model was loading".
    if (message.coldLoadDurationSeconds)
        parts << QString::asprintf("loaded in %.1fs", *message.coldLoadDurationSeconds);
    else if (message.wasColdLoad.value_or(false))
        parts << QStringLiteral("model was loading");
    // Decimal gigabytes: 4700000000 bytes read "4.7 GB in memory".
    if (message.localMemoryBytes && *message.localMemoryBytes > 0)
        parts << QString::asprintf("%.1f GB in memory", double(*message.localMemoryBytes) / 1e9);
    return parts.join(QStringLiteral(" · "));
}

} // namespace MessageStatsCaption

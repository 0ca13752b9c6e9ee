/*
 * Turns a chat history into one streaming request for the Anthropic Messages format and hands it
 * to the shared event reader. requestBody() sorts the turns into system text and messages.
 * streamAnthropicMessages() adds the headers and passes anthropicTextEvent along, which picks the
 * text out of the events for the typewriter.
 */
#include "providers/CustomProviderAPIService.h"
#include "providers/ProviderRequests.h"
#include "providers/TextStreamEvents.h"

#include <QJsonArray>

namespace CustomProviderAPIService {
namespace {

// The service rejects empty text blocks and messages without content, so turns whose text is blank
// give no text block, and turns left with nothing are not sent.
QJsonObject requestBody(const QString &modelId, const QList<HistoryTurn> &history)
{
    QStringList systemTexts;
    QJsonArray messages;
    for (const HistoryTurn &turn : history) {
        // This format takes system text in a top-level field, not as a message role, so system
        // turns are collected wherever they stand in the history.
        if (turn.role == QLatin1String("system")) {
            systemTexts << turn.content;
            continue;
        }
        // Trimming serves only this test; the text is sent with its whitespace as it was.
        const bool hasText = !turn.content.trimmed().isEmpty();
        if (turn.images.isEmpty()) {
            if (hasText)
                messages.append(QJsonObject{{"role", turn.role}, {"content", turn.content}});
            continue;
        }
        QJsonArray blocks;
        for (const HistoryImage &image : turn.images)
            blocks.append(QJsonObject{{"type", "image"},
                                      {"source", QJsonObject{{"type", "base64"}, {"media_type", image.mimeType}, {"data", image.base64}}}});
        if (hasText)
            blocks.append(QJsonObject{{"type", "text"}, {"text", turn.content}});
        // Content cannot be empty here, since at least one image block precedes the optional text.
        messages.append(QJsonObject{{"role", turn.role}, {"content", blocks}});
    }

    // The format requires max_tokens; a reply that reaches it ends there.
    QJsonObject body{{"model", modelId}, {"max_tokens", 4096}, {"messages", messages}, {"stream", true}};
    const QString system = systemTexts.join(QStringLiteral("\n\n"));
    if (!system.isEmpty())
        body.insert("system", system);
    return body;
}

} // namespace

QCoro::Task<void> streamAnthropicMessages(QUrl base, QString apiKey, QString modelId, QList<HistoryTurn> history,
                                          TypewriterStreamController &typewriter, CancellationToken cancel)
{
    HttpRequest request = ProviderRequests::jsonPost(ProviderRequests::appendingPath(base, "messages"),
                                                     requestBody(modelId, history));
    request.request.setRawHeader("x-api-key", apiKey.toUtf8());
    request.request.setRawHeader("anthropic-version", "2023-06-01");
    co_await ProviderRequests::streamTextEvents(std::move(request), typewriter, ProviderRequests::anthropicTextEvent,
                                                std::move(cancel));
}

} // namespace CustomProviderAPIService

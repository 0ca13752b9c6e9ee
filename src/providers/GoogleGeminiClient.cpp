/*
 * Streams an answer from the Gemini API. The history is first rendered into the service's contents
 * array, then posted with the key in a header, and the shared event reader feeds the answer's text
 * to the typewriter until the stream ends or is cancelled.
 */
#include "core/APIClientError.h"
#include "providers/CustomProviderAPIService.h"
#include "providers/ProviderRequests.h"
#include "providers/TextStreamEvents.h"

#include <QJsonArray>
#include <QUrlQuery>

namespace CustomProviderAPIService {
namespace {

// The system turns go in front of the first turn's text (no system field is sent). The service
// rejects empty text parts and turns without parts, so a blank text gives no part and a turn left with
// nothing is not sent.
QJsonObject requestBody(const QList<HistoryTurn> &history)
{
    QStringList systemTexts;
    QJsonArray contents;
    for (const HistoryTurn &turn : history) {
        if (turn.role == QLatin1String("system")) {
            systemTexts << turn.content;
            continue;
        }
        QJsonArray parts;
        // Trimming serves only the test for blankness; the text is sent with its white space
        // intact.
        if (!turn.content.trimmed().isEmpty())
            parts.append(QJsonObject{{"text", turn.content}});
        for (const HistoryImage &image : turn.images)
            parts.append(QJsonObject{{"inline_data", QJsonObject{{"mime_type", image.mimeType}, {"data", image.base64}}}});
        if (parts.isEmpty())
            continue;
        // Gemini calls the assistant's side model; every other role that gets here is sent as
        // user.
        contents.append(QJsonObject{{"role", turn.role == QLatin1String("assistant") ? "model" : "user"}, {"parts", parts}});
    }

    const QString system = systemTexts.join(QStringLiteral("\n\n"));
    if (!system.isEmpty() && !contents.isEmpty()) {
        QJsonObject first = contents.first().toObject();
        QJsonArray parts = first.value("parts").toArray();
        // Turns without parts were skipped above, so a first part exists. It is an image when the
        // turn had no text, and the system text then becomes a part of its own in front.
        const QJsonObject firstPart = parts.first().toObject();
        if (firstPart.contains("text"))
            parts.replace(0, QJsonObject{{"text", system + QStringLiteral("\n\n") + firstPart.value("text").toString()}});
        else
            parts.prepend(QJsonObject{{"text", system}});
        // QJson containers hold values, so the changed copies must be written back, parts into the
        // turn and the turn into contents.
        first.insert("parts", parts);
        contents.replace(0, first);
    }
    return {{"contents", contents}};
}

} // namespace

QCoro::Task<void> streamGoogleGemini(QUrl base, QString apiKey, QString modelId, QList<HistoryTurn> history,
                                     TypewriterStreamController &typewriter, CancellationToken cancel)
{
    QUrl url = ProviderRequests::appendingPath(base, QStringLiteral("models/") + modelId + QStringLiteral(":streamGenerateContent"));
    // Asks for the answer as server-sent events.
    url.setQuery(QUrlQuery{{"alt", "sse"}});
    if (!url.isValid())
        throw APIClientError::unexpectedResponse(QStringLiteral("Could not build a Gemini request URL."));
    HttpRequest request = ProviderRequests::jsonPost(url, requestBody(history));
    request.request.setRawHeader("x-goog-api-key", apiKey.toUtf8());

    co_await ProviderRequests::streamTextEvents(std::move(request), typewriter, ProviderRequests::geminiTextEvent,
                                                std::move(cancel));
}

} // namespace CustomProviderAPIService

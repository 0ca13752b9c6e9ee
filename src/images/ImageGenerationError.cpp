#include "images/ImageGenerationError.h"

#include "core/TextCut.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {
// An error page can be as long as a server likes; the chat shows its beginning.
constexpr qsizetype longestMessage = 2000;

// What a JSON error answer says in words: OpenAI-style servers put it in "error"."message", Ollama and
// others in "error", web UIs in "detail" or "message". Any other answer is shown as it came.
QString wordsOfErrorAnswer(const QString &body)
{
    const QJsonObject answer = QJsonDocument::fromJson(body.toUtf8()).object();
    const QJsonValue error = answer.value(QLatin1String("error"));
    for (const QJsonValue &said : {error.toObject().value(QLatin1String("message")), error,
                                   answer.value(QLatin1String("detail")), answer.value(QLatin1String("message"))}) {
        if (said.isString() && !said.toString().trimmed().isEmpty())
            return said.toString().trimmed();
    }
    return body;
}
} // namespace

ImageGenerationError ImageGenerationError::httpError(int status, const QString &message)
{
    const QString words = wordsOfErrorAnswer(message);
    QString detail = words.isEmpty() ? QStringLiteral("no further detail from the server.") : words;
    if (TextCut::exceeds(detail, longestMessage))
        detail = TextCut::head(detail, longestMessage) + QChar(0x2026);
    return {Kind::httpError, QStringLiteral("Image generation failed (%1): %2").arg(QString::number(status), detail), status};
}

ImageGenerationError ImageGenerationError::noImageInResponse()
{
    return {Kind::noImageInResponse, QStringLiteral("The server responded, but didn't include an image.")};
}

ImageGenerationError ImageGenerationError::invalidEndpoint()
{
    return {Kind::invalidEndpoint, QStringLiteral("That address doesn't look like a valid URL.")};
}

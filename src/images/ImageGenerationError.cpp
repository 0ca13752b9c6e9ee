#include "images/ImageGenerationError.h"

#include "core/ErrorAnswerText.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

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

ImageGenerationError ImageGenerationError::httpError(int status, const QString &message, bool messageCut)
{
    const QString words = wordsOfErrorAnswer(message);
    const QString detail = words.isEmpty() ? QStringLiteral("no further detail from the server.")
                                           : ErrorAnswerText::readable(words, messageCut);
    return {Kind::httpError, QStringLiteral("Image generation failed (%1): %2").arg(QString::number(status), detail), status};
}

ImageGenerationError ImageGenerationError::noImageInResponse()
{
    return {Kind::noImageInResponse, QStringLiteral("The server responded, but didn't include an image.")};
}

ImageGenerationError ImageGenerationError::notAPicture()
{
    return {Kind::notAPicture, QStringLiteral("The server sent an image, but it holds no picture that can be shown.")};
}

ImageGenerationError ImageGenerationError::invalidEndpoint()
{
    return {Kind::invalidEndpoint, QStringLiteral("That address doesn't look like a valid URL.")};
}

#include "images/ImageGenerationError.h"

#include "core/TextCut.h"

namespace {
// An error page can be as long as a server likes; the chat shows its beginning.
constexpr qsizetype longestMessage = 2000;
} // namespace

ImageGenerationError ImageGenerationError::httpError(int status, const QString &message)
{
    QString detail = message.isEmpty() ? QStringLiteral("no further detail from the server.") : message;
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

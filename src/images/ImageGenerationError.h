#pragma once

#include "core/UserFacingError.h"

// What an image back end reports when it gets no picture; the text is what the chat shows.
class ImageGenerationError : public UserFacingError {
public:
    enum class Kind { httpError, noImageInResponse, notAPicture, invalidEndpoint };

    // "Image generation failed (<status>): <message>", the message being the server's words when the answer
    // `message` is a JSON error, kept as a user reads them (ErrorAnswerText; `messageCut` tells that the
    // answer went on past what was read); an empty message reads "no further detail from the server."
    static ImageGenerationError httpError(int status, const QString &message, bool messageCut = false);
    static ImageGenerationError noImageInResponse();
    // An image that decodes to bytes that no picture reader can read as a picture of a size it takes.
    static ImageGenerationError notAPicture();
    static ImageGenerationError invalidEndpoint();

    Kind kind() const noexcept { return m_kind; }
    int status() const noexcept { return m_status; }

private:
    ImageGenerationError(Kind kind, const QString &text, int status = 0)
        : UserFacingError(text), m_kind(kind), m_status(status)
    {
    }

    Kind m_kind;
    int m_status;
};

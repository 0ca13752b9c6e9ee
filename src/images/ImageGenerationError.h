#pragma once

#include "core/UserFacingError.h"

// What an image back end reports when it gets no picture; the text is what the chat shows.
class ImageGenerationError : public UserFacingError {
public:
    enum class Kind { httpError, noImageInResponse, invalidEndpoint };

    // "Image generation failed (<status>): <message>", the message being the server's words when the answer
    // `message` is a JSON error, and cut to about 2 KB; an empty message reads "no further detail from the
    // server."
    static ImageGenerationError httpError(int status, const QString &message);
    static ImageGenerationError noImageInResponse();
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

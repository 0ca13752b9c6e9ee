#pragma once

#include "core/UserFacingError.h"

#include <QString>

// The error the chat streaming clients and the custom providers' model listing report; what() is the
// text the chat shows as the error line.
class APIClientError : public UserFacingError {
public:
    enum class Kind { httpError, unexpectedResponse, emptyResponse };

    // A service's words are kept as a user reads them (ErrorAnswerText): `messageCut` tells that the answer
    // went on past what was read of it.
    static APIClientError httpError(int status, const QString &message, bool messageCut = false);
    static APIClientError unexpectedResponse(const QString &text);
    static APIClientError emptyResponse();

    Kind kind() const noexcept { return m_kind; }
    int status() const noexcept { return m_status; }         // httpError only, else 0
    const QString &message() const noexcept { return m_message; } // httpError's message or the unexpected text

private:
    APIClientError(Kind kind, int status, const QString &message, const QString &text);

    Kind m_kind;
    int m_status;
    QString m_message;
};

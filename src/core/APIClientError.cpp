#include "core/APIClientError.h"

#include "core/ErrorAnswerText.h"

namespace {
const QString serverTroubleHint = QStringLiteral(
    "\n\nThis usually means the provider is having a temporary problem with this model \u2014 not something on "
    "your end. Try again in a moment, or switch to a different model from the menu above.");
}

APIClientError::APIClientError(Kind kind, int status, const QString &message, const QString &text)
    : UserFacingError(text), m_kind(kind), m_status(status), m_message(message)
{
}

APIClientError APIClientError::httpError(int status, const QString &answer, bool answerCut)
{
    const QString message = ErrorAnswerText::readable(answer, answerCut);
    QString text = QStringLiteral("API error (%1): ").arg(status) + message;
    if (status >= 500 && status <= 599)
        text += serverTroubleHint;
    return APIClientError(Kind::httpError, status, message, text);
}

APIClientError APIClientError::unexpectedResponse(const QString &answer)
{
    const QString text = ErrorAnswerText::readable(answer);
    return APIClientError(Kind::unexpectedResponse, 0, text, text);
}

APIClientError APIClientError::emptyResponse()
{
    return APIClientError(Kind::emptyResponse, 0, QString(),
                          QStringLiteral("The model returned an empty response. Try another model."));
}

/*
 * Builds the errors a sign-in can end in, each pairing a Kind that code can test with a sentence
 * for the user. Text from outside passes through shownDetail() before it joins a fixed opening, so
 * one cleaning step and one length limit hold for it everywhere.
 */
#include "mcp/MCPOAuth.h"

#include "core/TextCut.h"

namespace MCPOAuth {
namespace {

// Details come from servers and from the browser's redirect: a bounded, single-line text is shown.
constexpr qsizetype maxDetailCharacters = 500;

QString shownDetail(const QString &detail)
{
    // Control characters go first, so they use up none of the 500 characters that are kept.
    return TextCut::head(TextCut::withoutControlCharacters(detail), maxDetailCharacters);
}

} // namespace

OAuthError OAuthError::discoveryFailed(const QString &detail)
{
    return {Kind::discoveryFailed, "Couldn't find this service's sign-in details: " + shownDetail(detail)};
}

OAuthError OAuthError::registrationFailed(const QString &detail)
{
    return {Kind::registrationFailed, "Couldn't register with this service: " + shownDetail(detail)};
}

OAuthError OAuthError::tokenExchangeFailed(const QString &detail)
{
    return {Kind::tokenExchangeFailed,
            "Sign-in succeeded but exchanging the code for a token failed: " + shownDetail(detail)};
}

OAuthError OAuthError::authorizationDenied(const QString &description)
{
    // Trimming lets an empty or blank description select the plain sentence instead of one that
    // ends in a bare colon.
    const QString shown = shownDetail(description).trimmed();
    return {Kind::authorizationDenied, shown.isEmpty() ? QStringLiteral("Sign-in was cancelled or denied.")
                                                       : "Sign-in was cancelled or denied: " + shown};
}

OAuthError OAuthError::stateMismatch()
{
    return {Kind::stateMismatch, QString::fromUtf8("The sign-in response didn't match what was requested — try again.")};
}

OAuthError OAuthError::timedOut()
{
    return {Kind::timedOut, QStringLiteral("Sign-in timed out waiting for the browser. Try again.")};
}

} // namespace MCPOAuth

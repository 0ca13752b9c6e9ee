/*
 * Builds the sentences a plugin row shows from a service definition or a tool count. Nothing is
 * stored, so the same input gives the same text. The wording turns on whether the service uses
 * OAuth, whether it brings its own token hint and whether its token page is prefilled.
 */
#include "views/mcp/PluginRowTexts.h"

namespace {
bool signsInWithBrowser(const MCPServerDefinition &server)
{
    return server.authMode == MCPAuthMode::oauth;
}
} // namespace

QString PluginRowTexts::toolCountLabel(qsizetype count)
{
    // Exactly 1 takes the singular, so 0 reads "0 tools available".
    return QString::number(count) + (count == 1 ? " tool available" : " tools available");
}

QString PluginRowTexts::noToolsWarning(const MCPServerDefinition &server)
{
    // The service's own hint wins, even for an OAuth service; the general advice is chosen by
    // sign-in method only when no hint is set.
    const QString advice = server.tokenHint ? *server.tokenHint
                           : signsInWithBrowser(server) ? QStringLiteral("Try disconnecting and signing in again.")
                                                        : QStringLiteral("Try disconnecting and reconnecting with a different token.");
    return "Connected, but " + server.displayName
           + " returned no tools — the model can't actually do anything with it yet. " + advice;
}

QString PluginRowTexts::connectingText(const MCPServerDefinition &server)
{
    // For OAuth the wait is on the user, otherwise on the token check, so the two texts tell the
    // user whether there is something to do.
    return signsInWithBrowser(server) ? QStringLiteral("Waiting for sign-in to finish in your browser…")
                                      : QStringLiteral("Verifying your token and listing available tools…");
}

QString PluginRowTexts::signInTitle(const MCPServerDefinition &server)
{
    return "Sign in with " + server.displayName;
}

QString PluginRowTexts::signInNote(const MCPServerDefinition &server)
{
    return "Opens " + server.displayName + " in your browser to sign in — Ovri never sees your password, only a token "
           + server.displayName + " issues afterward.";
}

QString PluginRowTexts::manualClientIdExplanation(const MCPServerDefinition &server)
{
    return server.displayName + " doesn't support automatic sign-in — you'll need to create a client ID once, yourself.";
}

QString PluginRowTexts::manualClientIdLinkTitle(const MCPServerDefinition &server)
{
    return "Create a " + server.displayName + " app";
}

QString PluginRowTexts::tokenLinkToolTip(const MCPServerDefinition &server)
{
    return server.tokenCreationURLIsPrefilled ? "Opens " + server.displayName + " with the right permissions already selected."
                                              : "Opens " + server.displayName + "'s dashboard to create one.";
}

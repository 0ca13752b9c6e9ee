#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <optional>

// How a service is signed in to: a token the user pastes, or a sign-in in the browser.
enum class MCPAuthMode { pastedToken, oauth };

// One row of the MCP service catalogue. Two definitions are the same service when their ids are equal.
struct MCPServerDefinition {
    QString id;          // short lower-case id that tool blocks and native tool names use, e.g. "github"
    QString displayName; // the service's name as people see it, e.g. "GitHub"
    QString summary;     // one line for the plugins page
    std::optional<QUrl> endpoint; // the MCP endpoint; a row without one can never be connected
    MCPAuthMode authMode = MCPAuthMode::pastedToken;
    QString authScheme = QStringLiteral("Bearer"); // the word before a pasted token in "Authorization"
    QList<QPair<QString, QString>> extraHeaders;   // sent with every request
    std::optional<QUrl> tokenCreationURL;
    bool tokenCreationURLIsPrefilled = false; // the token page opens with name and permissions filled in
    QString tokenFieldPlaceholder;
    std::optional<QString> tokenHint;
    std::optional<QUrl> manualClientIdSetupURL;
    std::optional<QString> manualClientIdHint;
    QString tokenAccount; // where the service's credential is stored
    QString logoAssetName;

    bool operator==(const MCPServerDefinition &other) const { return id == other.id; }
};

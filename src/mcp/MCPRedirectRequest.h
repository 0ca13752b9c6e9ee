#pragma once

#include "mcp/MCPOAuth.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <variant>

// What one request head sent to the sign-in's redirect listener means.
namespace MCPRedirectRequest {

struct Reading {
    enum class Kind {
        notCallback,  // not a GET of "/callback" for a loopback host: answered "404 Not Found"
        otherSignIn,  // the callback of another sign-in (its state differs): answered, decides nothing
        decided,      // the callback of this sign-in: `decision` holds its code or error
    };
    Kind kind = Kind::notCallback;
    std::optional<std::variant<QString, MCPOAuth::OAuthError>> decision;
};

// `head` is the request up to and including its blank line.
Reading read(const QByteArray &head, const QString &expectedState);

} // namespace MCPRedirectRequest

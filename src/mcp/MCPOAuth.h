#pragma once

#include <QString>

// The browser sign-in of the OAuth services.
namespace MCPOAuth {

// Where the browser hands the sign-in back: a listener on the loopback interface.
inline constexpr quint16 redirectPort = 51847;
inline QString redirectURI()
{
    return QStringLiteral("http://127.0.0.1:%1/callback").arg(redirectPort);
}

} // namespace MCPOAuth

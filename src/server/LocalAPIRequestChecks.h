#pragma once

#include <QString>

// The checks every request to the local API server passes before it is served.
namespace LocalAPIRequestChecks {

// Whether a Host header names this computer's loopback interface ("localhost", "127.0.0.1" or "[::1]",
// with or without a port). A page of another site that reaches the server through a name it controls
// (DNS rebinding) sends its own name and is refused.
bool isLoopbackHost(const QString &host);

// Whether the Authorization header is exactly "Bearer " followed by the key. Takes the same time wherever
// the texts differ, so the key cannot be guessed from how long a refusal takes.
bool presentsKey(const QString &authorization, const QString &key);

// Whether a Content-Type names JSON ("application/json", parameters such as a charset allowed).
bool isJSONContentType(const QString &contentType);

} // namespace LocalAPIRequestChecks

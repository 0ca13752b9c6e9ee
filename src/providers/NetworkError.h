#pragma once

#include "core/UserFacingError.h"

// A request that failed below HTTP: no connection, time-out, a reply cut off, a stop by the user.
// The text never carries an address's query, where keys and tokens may travel.
class NetworkError : public UserFacingError {
public:
    enum class Kind { Transport, TimedOut, Cancelled, BadServerResponse };

    NetworkError(Kind kind, const QString &text) : UserFacingError(text), m_kind(kind) {}
    // What a request stopped through its cancellation token throws.
    static NetworkError cancelled() { return {Kind::Cancelled, QStringLiteral("The request was cancelled.")}; }
    Kind kind() const noexcept { return m_kind; }
    bool isCancellation() const noexcept { return m_kind == Kind::Cancelled; }

private:
    Kind m_kind;
};

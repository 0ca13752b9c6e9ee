#pragma once
// A connection state as a failed comparison prints it: a failure's text says why a connection didn't come up.

#include "mcp/MCPConnectionStore.h"

#include <QTest>

namespace QTest {
template<>
inline char *toString(const MCPConnectionStore::ConnectionState &state)
{
    using Kind = MCPConnectionStore::ConnectionState::Kind;
    switch (state.kind()) {
    case Kind::failed: return qstrdup(qPrintable("failed: " + state.failureMessage()));
    case Kind::disconnected: return qstrdup("disconnected");
    case Kind::connecting: return qstrdup("connecting");
    case Kind::connected: return qstrdup("connected");
    case Kind::needsManualClientId: return qstrdup("needs a client id");
    }
    return qstrdup("?");
}
} // namespace QTest

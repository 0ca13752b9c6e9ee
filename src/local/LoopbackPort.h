#pragma once

// Whether nothing listens on a loopback port, so that a server we start there can take it.
namespace LoopbackPort {

bool isFree(int port);

} // namespace LoopbackPort

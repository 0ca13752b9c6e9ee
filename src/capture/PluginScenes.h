#pragma once

// What the plugins settings scene shows: services of the catalogue connected with tools, connected without
// any, connecting, failed and waiting for a client id, in the shared connection store of the capture.
namespace PluginScenes {

void seedConnections();
// The services that sign in through the browser: one waiting for the browser, one whose sign-in failed, one
// asking for a client id and one connected.
void seedSignIns();

} // namespace PluginScenes

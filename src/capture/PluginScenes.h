#pragma once

// What the plugins settings scene shows: services of the catalogue connected with tools, connected without
// any, connecting, failed and waiting for a client id, in the shared connection store of the capture.
namespace PluginScenes {

void seedConnections();

} // namespace PluginScenes

#pragma once

#include "Scenes.h"

#include <QList>

// The local API server's settings page in its states: off, and running on a free port with a few requests
// that other programs made.
namespace ServerScenes {

// A loopback port nothing listens on now.
int freeLoopbackPort();
// Stores a free port before the page is built, so the running shot listens where the page says.
void chooseFreePort();
QList<CaptureScene::Shot> localServerShots();

} // namespace ServerScenes

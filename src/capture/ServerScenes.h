#pragma once

#include "Scenes.h"

#include <QList>

// The local API server's settings page in its states: off, and running on a free port with a few requests
// that other programs made.
namespace ServerScenes {

QList<CaptureScene::Shot> localServerShots();

} // namespace ServerScenes

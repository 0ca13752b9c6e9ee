#pragma once

#include "Scenes.h"

namespace ComposerScenes {
// The composer's states: empty, a long draft, the open attachment menu, and two pending attachments; each
// above a sent message with a picture and a file.
QList<CaptureScene::Shot> shots();
} // namespace ComposerScenes

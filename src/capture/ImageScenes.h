#pragma once

#include "Scenes.h"

namespace ImageScenes {
// Three image connections for the image providers page and its editor: a cloud API, a local server with a
// long address, and a cloud API whose model entries are all blank.
void seedConnections();
// A picture of a sunset in the Attachments folder under `storedName`, for scenes that name it themselves.
void storeSunsetAs(const QString &storedName);
// A chat whose reply is a generated picture, under the prompt that asked for it.
QList<CaptureScene::Shot> generatedPictureShot();
} // namespace ImageScenes

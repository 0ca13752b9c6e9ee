#pragma once

#include "Scenes.h"

// The shots of the model picker and model comparison scenes: what each puts into the shared stores, or
// into the comparison on screen, before its picture.
namespace ModelScenes {
QList<CaptureScene::Shot> pickerShots();
QList<CaptureScene::Shot> pickerErrorShots();
QList<CaptureScene::Shot> compareShots();
} // namespace ModelScenes

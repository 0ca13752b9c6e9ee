#pragma once

#include "Scenes.h"

namespace StatisticsScenes {
// Two weeks of stored prompts and tokens for three models, a reply streaming now and the demo chats, so
// every card of the statistics page and the live overlay show figures.
void seedUsage();
// The statistics page on its Usage tab, then on its Cost tab.
QList<CaptureScene::Shot> pageShots();
// The demo chat on screen with the live overlay switched on.
QList<CaptureScene::Shot> overlayShots();
} // namespace StatisticsScenes

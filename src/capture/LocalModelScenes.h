#pragma once

#include "Scenes.h"
#include "local/LocalBackend.h"

#include <QList>

// The Models page, its quantisation picker and install sheet, and the runner settings pages, against a
// loopback fake of Ollama, Hugging Face and the Ollama registry, with stand-in runner programs.
namespace LocalModelScenes {

// Points the local runtime at the fake, makes `installed` the runners found, and adds two user models.
void seedRunners(const QList<LocalBackend> &installed);
// Lets the page's look-ups (delayed by design) reach the fake and land before a shot is taken.
void letLoadsLand();
// Starts llama.cpp's server stand-in for the first llama.cpp model and waits until it answers.
void startLlamaServer();
QList<CaptureScene> scenes();

} // namespace LocalModelScenes

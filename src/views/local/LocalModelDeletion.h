#pragma once

#include "local/LocalModelRecord.h"

class LocalAIManager;

// Removes a model from this computer, as the pages do once the user confirmed: an Ollama model through
// Ollama (by its request name; runs on by itself), any other through the manager (by its id).
void deleteLocalModel(LocalAIManager &manager, const LocalModelRecord &record);

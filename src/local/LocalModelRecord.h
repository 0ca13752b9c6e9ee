#pragma once

#include "local/LocalBackend.h"

#include <QString>
#include <optional>

// One locally runnable model.
struct LocalModelRecord {
    QString id;             // listed and selected in the chat under this id
    QString requestModelId; // the model name sent to the runner (for Ollama the model tag)
    LocalBackend backend = LocalBackend::ollama;
    QString displayName;
    std::optional<bool> isImageGeneration;

    bool operator==(const LocalModelRecord &) const = default;
};

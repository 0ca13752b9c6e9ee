#pragma once

#include "local/LocalBackend.h"

#include <QString>

// How each runner is presented on the pages that set it up and use it: its icon and colour, the line under
// its name, what to do while it is missing, and the texts of adding a model to it. Fixed per runner.
namespace LocalBackendPresentation {

// The web sites the texts name and the pages link to.
inline constexpr auto ollamaHost = "ollama.com";
inline constexpr auto huggingFaceHost = "huggingface.co";

QString iconName(LocalBackend backend);
QString accentHex(LocalBackend backend);
QString tagline(LocalBackend backend);
QString missingRunnerText(LocalBackend backend);
// The add-model field's placeholder and note; empty for Ollama, whose page downloads by name instead.
QString addModelPlaceholder(LocalBackend backend);
QString addModelNote(LocalBackend backend);

} // namespace LocalBackendPresentation

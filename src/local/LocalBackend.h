#pragma once

#include <QUrl>

// The local runners. Each serves the OpenAI-style chat API on a fixed loopback address.
enum class LocalBackend { ollama, llamaCpp, mlx };

// http://127.0.0.1:<11434 | 8586 | 8587>/v1
QUrl baseURL(LocalBackend backend);

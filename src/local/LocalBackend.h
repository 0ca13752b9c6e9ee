#pragma once

#include <QString>
#include <QUrl>
#include <optional>

// The local runners. Each serves the OpenAI-style chat API on a fixed loopback port; listing order is
// declaration order, which is also the order of detection.
enum class LocalBackend { ollama, llamaCpp, mlx };

inline constexpr LocalBackend allLocalBackends[] = {LocalBackend::ollama, LocalBackend::llamaCpp, LocalBackend::mlx};

// "ollama", "llamaCpp", "mlx": the stored and named form.
QString rawValue(LocalBackend backend);
std::optional<LocalBackend> localBackendFromRawValue(const QString &text);

// 11434, 8586, 8587. OVRI_OLLAMA_PORT, OVRI_LLAMACPP_PORT and OVRI_MLX_PORT, when set, move a runner to
// another loopback port (test setups that run beside a real runner).
int port(LocalBackend backend);
// http://127.0.0.1:<port>/v1
QUrl baseURL(LocalBackend backend);
// http://127.0.0.1:<port> followed by `path`.
QUrl loopbackURL(LocalBackend backend, const QString &path);

// The program that represents the runner: "ollama", "llama-server", "mlx_lm.server".
QString executableName(LocalBackend backend);
// "Ollama", "Llama.cpp", "MLX".
QString displayName(LocalBackend backend);
// The command that installs the runner on this system; for a runner that no package or script installs
// here, the address of the page to download it from.
QString installCommand(LocalBackend backend);
// Whether installCommand() is a download page rather than a command.
bool installsFromPage(LocalBackend backend);
// The prefix of user-added record ids: "llamacpp" or "mlx" ("ollama" for Ollama's own list).
QString idPrefix(LocalBackend backend);

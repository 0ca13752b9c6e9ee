#pragma once

#include "core/ChatMessage.h"
#include "local/LocalBackend.h"

#include <QString>
#include <optional>

// The figures under a finished reply, e.g. "250 tok · 50 tok/s": where it ran, its token count, its speed,
// how its model loaded and the memory it held. Absent for messages that are not replies with figures.
namespace MessageStatsCaption {

// `localBackend` is the runner of the local model that wrote the reply, if it was one.
std::optional<QString> text(const ChatMessage &message, std::optional<LocalBackend> localBackend, bool showTokenSpeed);

} // namespace MessageStatsCaption

#pragma once

#include "core/PersistedSwitch.h"

// The switch of the live statistics overlay over the main window ("nerd_hud_enabled", off when never
// set), on the shared user defaults; created on first use, never destroyed.
namespace StatisticsOverlaySwitch {
inline const QString key = QStringLiteral("nerd_hud_enabled");
PersistedSwitch &shared();
} // namespace StatisticsOverlaySwitch

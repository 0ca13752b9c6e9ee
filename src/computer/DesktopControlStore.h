#pragma once

#include "core/PersistedSwitch.h"

class UserDefaults;

// The switch that lets models use the computer-control tools; off until the user turns it on.
class DesktopControlStore : public PersistedSwitch {
    Q_OBJECT
public:
    // The process-wide store on the application's settings; created on first use, never destroyed.
    static DesktopControlStore &shared();
    explicit DesktopControlStore(UserDefaults &defaults, QObject *parent = nullptr);
};

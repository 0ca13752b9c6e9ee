#pragma once

#include "core/PersistedSwitch.h"

class UserDefaults;

// The switch that offers web search to the models; on until the user turns it off.
class WebSearchStore : public PersistedSwitch {
    Q_OBJECT
public:
    // The process-wide store on the application's settings; created on first use, never destroyed.
    static WebSearchStore &shared();

    explicit WebSearchStore(UserDefaults &defaults, QObject *parent = nullptr);
};

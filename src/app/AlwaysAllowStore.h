#pragma once

#include "core/PersistedSwitch.h"
#include "platform/UserDefaults.h"

// The always-allow switch for tool calls: while on, runs of generated code, calls of outside services'
// tools and actions on the computer go ahead without asking. On until the user turns it off.
class AlwaysAllowStore : public PersistedSwitch {
    Q_OBJECT
public:
    static const QString defaultsKey; // "ovri_always_allow_tool_calls"

    // The process-wide switch on the shared settings; created on first use, never destroyed.
    static AlwaysAllowStore &shared();

    explicit AlwaysAllowStore(UserDefaults &defaults = UserDefaults::shared(), QObject *parent = nullptr);
};

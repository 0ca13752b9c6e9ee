#pragma once

#include "platform/UserDefaults.h"

#include <QObject>

// The always-allow switch for tool calls: while on, runs of generated code, calls of outside services'
// tools and actions on the computer go ahead without asking. On until the user turns it off.
class AlwaysAllowStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isEnabled READ isEnabled WRITE setEnabled NOTIFY isEnabledChanged)
public:
    static const QString defaultsKey; // "ovri_always_allow_tool_calls"

    // The process-wide switch on the shared settings; created on first use, never destroyed.
    static AlwaysAllowStore &shared();

    explicit AlwaysAllowStore(UserDefaults &defaults = UserDefaults::shared(), QObject *parent = nullptr);

    bool isEnabled() const { return m_enabled; }
    // Writes the new value at once; setting the current value does nothing.
    void setEnabled(bool enabled);

signals:
    void isEnabledChanged();

private:
    UserDefaults &m_defaults;
    bool m_enabled;
};

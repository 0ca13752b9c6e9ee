/*
 * Keeps one Boolean in memory and in the settings, and signals its changes.
 */
#include "core/PersistedSwitch.h"

#include "platform/UserDefaults.h"

bool PersistedSwitch::readStored(const QJsonValue &stored, bool defaultValue)
{
    if (stored.isUndefined())
        return defaultValue;
    return stored.isBool() ? stored.toBool() : stored.toDouble() != 0;
}

// m_key is declared before m_enabled, so it is already set when the stored value is looked up.
PersistedSwitch::PersistedSwitch(UserDefaults &defaults, QString key, bool defaultValue, QObject *parent)
    : QObject(parent), m_defaults(defaults), m_key(std::move(key)), m_enabled(readStored(defaults.value(m_key), defaultValue))
{
}

void PersistedSwitch::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    m_defaults.setValue(m_key, enabled);
    emit isEnabledChanged();
}

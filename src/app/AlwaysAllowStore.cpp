#include "app/AlwaysAllowStore.h"

const QString AlwaysAllowStore::defaultsKey = QStringLiteral("ovri_always_allow_tool_calls");

namespace {
// Like a Boolean setting of the first platform: a stored number counts as on when it is not zero, anything
// else that is not a Boolean as off.
bool readSwitch(const QJsonValue &stored)
{
    if (stored.isUndefined())
        return true;
    return stored.isBool() ? stored.toBool() : stored.toDouble() != 0;
}
} // namespace

AlwaysAllowStore &AlwaysAllowStore::shared()
{
    static auto *const instance = new AlwaysAllowStore;
    return *instance;
}

AlwaysAllowStore::AlwaysAllowStore(UserDefaults &defaults, QObject *parent)
    : QObject(parent), m_defaults(defaults), m_enabled(readSwitch(defaults.value(defaultsKey)))
{
}

void AlwaysAllowStore::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    m_defaults.setValue(defaultsKey, enabled);
    emit isEnabledChanged();
}

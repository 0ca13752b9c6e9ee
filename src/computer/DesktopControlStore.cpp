#include "computer/DesktopControlStore.h"

#include "platform/UserDefaults.h"

namespace {
const QString enabledKey = QStringLiteral("ovri_desktop_control_enabled");
}

DesktopControlStore &DesktopControlStore::shared()
{
    static auto *store = new DesktopControlStore(UserDefaults::shared());
    return *store;
}

DesktopControlStore::DesktopControlStore(UserDefaults &defaults, QObject *parent)
    : QObject(parent), m_defaults(defaults), m_enabled(defaults.value(enabledKey).toBool(false))
{
}

void DesktopControlStore::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    m_defaults.setValue(enabledKey, enabled);
    emit isEnabledChanged();
}

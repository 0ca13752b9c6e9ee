#include "chat/WebSearchStore.h"

#include "platform/UserDefaults.h"

namespace {
const QString enabledKey = QStringLiteral("ovri_web_search_enabled");
}

WebSearchStore &WebSearchStore::shared()
{
    static auto *store = new WebSearchStore(UserDefaults::shared());
    return *store;
}

WebSearchStore::WebSearchStore(UserDefaults &defaults, QObject *parent)
    : QObject(parent), m_defaults(defaults), m_enabled(defaults.contains(enabledKey) ? defaults.value(enabledKey).toBool() : true)
{
}

void WebSearchStore::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    m_defaults.setValue(enabledKey, enabled);
    emit isEnabledChanged();
}

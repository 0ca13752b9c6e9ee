/*
 * Binds the persisted web-search switch to its settings key and its default, on, for one shared
 * instance.
 */
#include "chat/WebSearchStore.h"

#include "platform/UserDefaults.h"

WebSearchStore &WebSearchStore::shared()
{
    static auto *store = new WebSearchStore(UserDefaults::shared());
    return *store;
}

WebSearchStore::WebSearchStore(UserDefaults &defaults, QObject *parent)
    : PersistedSwitch(defaults, QStringLiteral("ovri_web_search_enabled"), true, parent)
{
}

/*
 * Hands out the set of stores that the settings pages work on. shared() looks at the replacement
 * on each call, so setShared() affects only sets taken afterwards.
 */
#include "views/providers/ProviderSettingsServices.h"

#include "app/ChatViewModel.h"
#include "platform/CredentialStore.h"
#include "platform/UserDefaults.h"
#include "providers/CustomProviderStore.h"
#include "providers/ModelPreferencesStore.h"
#include "providers/ProviderLogoStore.h"
#include "providers/TypewriterClock.h"

namespace {
// Not owned: the caller of setShared() keeps the object alive.
const ProviderSettingsServices *replacement = nullptr;
}

void ProviderSettingsServices::setShared(const ProviderSettingsServices *services)
{
    replacement = services;
}

ProviderSettingsServices ProviderSettingsServices::shared()
{
    // Copies the struct of references, so both sets refer to the same stores.
    if (replacement)
        return *replacement;
    return {ChatViewModel::shared(),      CustomProviderStore::shared(), ModelPreferencesStore::shared(),
            ProviderLogoStore::shared(),  UserDefaults::shared(),        CredentialStore::shared(),
            TypewriterClock::monotonic()};
}

/*
 * Binds two shared stores; imageProviders falls back to its default member initializer.
 */
#include "app/ModelSources.h"

#include "providers/CustomProviderStore.h"
#include "providers/ModelPreferencesStore.h"

ModelSources ModelSources::shared()
{
    return {CustomProviderStore::shared(), ModelPreferencesStore::shared()};
}

#pragma once

#include "images/ImageProviderStore.h"

class CustomProviderStore;
class ModelPreferencesStore;

// The stores whose models and preferences the chat view model composes into its model lists: the shared
// ones in the application, fresh ones on temporary folders in tests.
struct ModelSources {
    CustomProviderStore &customProviders;
    ModelPreferencesStore &preferences;
    ImageProviderStore &imageProviders = ImageProviderStore::shared();

    static ModelSources shared();
};

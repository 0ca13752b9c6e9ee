#pragma once

class CustomProviderStore;
class ModelPreferencesStore;

// The stores whose models and preferences the chat view model composes into its model lists: the shared
// ones in the application, fresh ones on temporary folders in tests.
struct ModelSources {
    CustomProviderStore &customProviders;
    ModelPreferencesStore &preferences;

    static ModelSources shared();
};

#pragma once

class ChatViewModel;
class CredentialStore;
class CustomProviderStore;
class ModelPreferencesStore;
class ProviderLogoStore;
class TypewriterClock;
class UserDefaults;

// What the provider settings pages read and change: the shared stores in the application, fresh ones on
// temporary folders in tests. `clock` paces the editor's wait before it fetches the model list.
struct ProviderSettingsServices {
    ChatViewModel &chat;
    CustomProviderStore &providers;
    ModelPreferencesStore &preferences;
    ProviderLogoStore &logos;
    UserDefaults &defaults;
    CredentialStore &credentials;
    TypewriterClock &clock;

    // The application's stores, unless replaced: the pages QML builds use these.
    static ProviderSettingsServices shared();
    // Makes `services` the shared ones (they must outlive their use); nullptr brings back the application's.
    static void setShared(const ProviderSettingsServices *services);
};

#pragma once

#include "app/ChatViewModel.h"
#include "app/ModelSources.h"
#include "platform/UserDefaults.h"
#include "providers/CustomProviderStore.h"
#include "providers/ModelPreferencesStore.h"
#include "providers/ProviderLogoStore.h"
#include "support/CustomProviderConnection.h"
#include "support/InMemoryCredentialStore.h"
#include "support/ScriptedHttpServer.h"
#include "support/TavoServiceOnLoopback.h"
#include "support/TestEnvironment.h"

#include <QTest>
#include <memory>

// A chat view model on temporary folders, with its own provider stores (custom and image), an in-memory key store and
// the Tavo service on a scripted loopback server. start() creates the view model (its start-up runs),
// restart() creates it again on the same folders.
struct ChatModelFixture {
    TestEnvironment env;
    InMemoryCredentialStore &keys = env.credentials(); // the shared store while the fixture lives
    CredentialStore *credentials = &keys; // the one the provider store keeps keys in (set before start())
    ScriptedHttpServer tavo;
    TavoServiceOnLoopback tavoOnLoopback{tavo.url("/v1")};
    std::unique_ptr<UserDefaults> defaults = env.openDefaults();
    ProviderLogoStore logos{env.dataHome() + "/ProviderLogos"};
    std::unique_ptr<CustomProviderStore> providers;
    std::unique_ptr<ModelPreferencesStore> preferences;
    std::unique_ptr<ImageProviderStore> imageProviders;
    std::unique_ptr<ChatViewModel> chat;

    void scriptTavoModels(const QByteArray &dataArray, int status = 200)
    {
        tavo.script("GET", "/v1/models", {ScriptedResponse::json(status, R"({"data":)" + dataArray + "}")});
    }

    ChatViewModel &start()
    {
        chat.reset();
        providers = std::make_unique<CustomProviderStore>(*defaults, *credentials, logos, env.dataHome());
        preferences = std::make_unique<ModelPreferencesStore>(*defaults);
        imageProviders = std::make_unique<ImageProviderStore>(*defaults, *credentials, env.dataHome());
        chat = std::make_unique<ChatViewModel>(*defaults, env.dataHome(), ModelSources{*providers, *preferences, *imageProviders});
        chat->waitForConversationsLoaded();
        return *chat;
    }

    // Runs a fetch of the model lists to its end.
    void fetch()
    {
        chat->fetchModels();
        QTRY_VERIFY(!chat->isLoadingModels());
    }
};

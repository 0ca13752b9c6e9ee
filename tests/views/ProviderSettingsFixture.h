#pragma once

#include "app/ChatModelFixture.h"
#include "support/ManualTypewriterClock.h"
#include "views/providers/ProviderSettingsServices.h"

// The stores of the provider settings pages on temporary folders (ChatModelFixture) with a clock the test
// moves by hand. Keys go to the in-memory store; useKeyring() moves them to the desktop's keyring.
struct ProviderSettingsFixture : ChatModelFixture {
    ManualTypewriterClock clock;

    ProviderSettingsFixture() { start(); }

    void useKeyring(CredentialStore &keyring)
    {
        credentials = &keyring;
        start();
    }

    ProviderSettingsServices services()
    {
        return {*chat, *providers, *preferences, logos, *defaults, *credentials, clock};
    }

    // Stores a connection on the scripted server `base` with its key; returns it as stored.
    CustomProviderConfig addConnection(const QUrl &base, QStringList modelIDs, const QString &key = "sk-stored")
    {
        CustomProviderConfig config =
            customProviderConnection(ProviderBrand::openAI, APIRequestFormat::openAICompatible, std::move(modelIDs));
        config.baseURL = base.toString();
        providers->save(config, key);
        return config;
    }
};

// An OpenAI-style model list answer naming `ids`.
inline QByteArray modelListBody(const QStringList &ids)
{
    QByteArray data;
    for (const QString &id : ids)
        data += QByteArray(data.isEmpty() ? "" : ",") + R"({"id":")" + id.toUtf8() + R"("})";
    return R"({"object":"list","data":[)" + data + "]}";
}

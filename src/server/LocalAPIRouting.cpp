/*
 * Turns a model id into a base URL, key and upstream model name, trying three sources in turn. A
 * custom provider's stored config is passed on as it is, while the other two sources get one built
 * on the spot by transientConnection. A missing key is thrown as a ResolutionError, which reaches
 * the caller when it awaits the task.
 */
#include "server/LocalAPIRouting.h"

#include "core/APIKeyStore.h"
#include "local/LocalAIManager.h"
#include "providers/CustomProviderStore.h"
#include "providers/ModelCatalog.h"
#include "providers/TavoAPIService.h"

#include <QDateTime>
#include <QUuid>

namespace LocalAPIRouting {
namespace {

const QString tavoKeyAccount = QStringLiteral("tavodevs-api-key");
// Local runners take any key; the OpenAI-style client always sends one.
const QString localRunnerKey = QStringLiteral("nrhff-pp-ttq");

// A connection made for one request only, never stored.
CustomProviderConfig transientConnection(ProviderBrand brand, const QString &baseURL, const QString &modelId)
{
    // The random id belongs to no stored provider, so no key can be looked up by it; the key
    // travels beside the config in Resolved.
    CustomProviderConfig config;
    config.id = QUuid::createUuid();
    config.brand = brand;
    config.baseURL = baseURL;
    config.format = APIRequestFormat::openAICompatible;
    config.modelIDs = {modelId};
    config.createdAt = QDateTime::currentDateTime();
    return config;
}

} // namespace

ResolutionError ResolutionError::noCustomProviderKey(const QString &providerName)
{
    return ResolutionError(QStringLiteral("No API key saved for %1 — add one in Settings → Custom Providers.").arg(providerName));
}

ResolutionError ResolutionError::noTavoKey()
{
    return ResolutionError(QStringLiteral("No Tavo API key is saved in Ovri — add one in Settings → Tavo API."));
}

QCoro::Task<Resolved> resolve(QString modelId, CustomProviderStore &customProviders, LocalAIManager &localModels,
                              UserDefaults &defaults)
{
    if (const std::optional<CustomProviderConfig> config = customProviders.config(modelId)) {
        const std::optional<QString> key = APIKeyStore::loadAPIKey(customProviderKeyAccount(config->id), defaults);
        if (!key)
            throw ResolutionError::noCustomProviderKey(config->displayName());
        co_return Resolved{*config, *key, modelId};
    }
    // The record is held by value, so it stays valid while the coroutine is suspended below.
    if (const std::optional<LocalModelRecord> record = localModels.record(modelId)) {
        QCoro::Task<QUrl> readying = localModels.ensureReady(*record);
        const QUrl runner = co_await readying;
        // The runner is asked for requestModelId, which need not equal the id the client sent.
        co_return Resolved{transientConnection(ModelCatalog::brand(record->requestModelId), runner.toString(),
                                               record->requestModelId),
                           localRunnerKey, record->requestModelId};
    }
    // No check that the id exists: a misspelled one also lands here, and ends in noTavoKey when no
    // key is stored.
    const std::optional<QString> key = APIKeyStore::loadAPIKey(tavoKeyAccount, defaults);
    if (!key)
        throw ResolutionError::noTavoKey();
    co_return Resolved{transientConnection(ProviderBrand::tavo, TavoAPI::baseURL().toString(), modelId), *key, modelId};
}

} // namespace LocalAPIRouting

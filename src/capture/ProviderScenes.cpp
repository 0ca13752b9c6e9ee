/*
 * Fills the shared model, preference and connection stores for the provider settings scenes. The
 * Tavo list is worked out anew from the supported ids at each use, and its fixed order lets the
 * seeding and the later states speak of the same models. The custom connection gets a long
 * generated list instead.
 */
#include "ProviderScenes.h"

#include "app/ChatViewModel.h"
#include "providers/CustomProviderStore.h"
#include "providers/KnownProviderDefaults.h"
#include "providers/ModelPreferencesStore.h"
#include "providers/TavoSupportedModels.h"

#include <QUuid>
#include <algorithm>

namespace ProviderScenes {

namespace {

QList<APIModel> tavoModels()
{
    QStringList ids = TavoSupportedModels::supportedIDs().values();
    // Sorted before the first nine are taken, so neither the choice nor the positions used by
    // seedTavoModels() depend on the order in which the ids arrive.
    std::sort(ids.begin(), ids.end());
    QList<APIModel> models;
    for (const QString &id : ids.mid(0, 9))
        models.append(APIModel{id, std::nullopt, QStringLiteral("text"), std::nullopt});
    return models;
}

} // namespace

void seedTavoModels()
{
    const QList<APIModel> models = tavoModels();
    ModelPreferencesStore &preferences = ModelPreferencesStore::shared();
    // Favourite, nickname and hidden mark go to positions 0, 1 and 8 of nine models. At least two
    // ids are needed for at(1), and the toggle expects a model that is not yet a favourite.
    preferences.toggleFavorite(models.at(0).id);
    preferences.setNickname(QStringLiteral("Daily driver"), models.at(1).id);
    preferences.hideModel(models.at(models.size() - 1).id);
    ChatViewModel::shared().setAvailableModels(models);
}

void showTavoState(const QString &state)
{
    ChatViewModel &chat = ChatViewModel::shared();
    // All three values are set on each call, so nothing stays from the previous state. A name that
    // matches none of the comparisons, such as "empty", gives no loading, no error and no models.
    chat.setIsLoadingModels(state == QLatin1String("loading"));
    chat.setModelsLoadError(state == QLatin1String("error")
                                ? std::optional(QStringLiteral("API error (503): The service is busy. Try again shortly."))
                                : std::nullopt);
    chat.setAvailableModels(state == QLatin1String("list") ? tavoModels() : QList<APIModel>());
}

void seedCustomProvider()
{
    static const QStringList makers{"anthropic", "google", "meta-llama", "mistralai", "openai", "qwen", "deepseek"};
    static const QStringList kinds{"chat", "instruct", "coder", "vision", "mini", "preview", "turbo"};
    QStringList ids;
    // The maker changes at each step and the kind after every seven: i = 8 gives
    // "google/model-instruct-9". The running number keeps the ids distinct.
    for (int i = 0; i < 500; ++i)
        ids.append(QStringLiteral("%1/%2-%3-%4").arg(makers.at(i % makers.size()), QStringLiteral("model"),
                                                      kinds.at((i / 7) % kinds.size()), QString::number(i + 1)));
    std::sort(ids.begin(), ids.end());

    CustomProviderConfig config;
    config.id = QUuid::fromString(connectionId);
    config.brand = ProviderBrand::openRouter;
    config.baseURL = KnownProviderDefaults::baseURL(ProviderBrand::openRouter).value_or(QString());
    config.modelIDs = ids;
    config.createdAt = QDateTime::currentDateTimeUtc();
    config.customName = QStringLiteral("Research");
    CustomProviderStore::shared().save(config, QString());

    ModelPreferencesStore &preferences = ModelPreferencesStore::shared();
    // Positions count in text order, not number order: the list starts with
    // "anthropic/model-chat-1", then the same name with 148, 197 and 246, so the favourite is 148
    // and the nicknames go to 1 and 246.
    preferences.toggleFavorite(ids.at(1));
    preferences.setNickname(QStringLiteral("Long documents"), ids.at(0));
    preferences.setNickname(QStringLiteral("Quick answers"), ids.at(3));
}

} // namespace ProviderScenes

// Model lists and model selection of the chat view model.

#include "app/ChatViewModel.h"

#include "images/ImageProviderStore.h"
#include "images/TavoImageModels.h"
#include "local/LocalAIManager.h"
#include "platform/UserDefaults.h"
#include "providers/CustomProviderStore.h"
#include "providers/ModelPreferencesStore.h"

#include <QPointer>
#include <cstdio>

namespace {

// Keeps the order of the input, which matters later: deduplicated favours earlier entries, and
// reconcileSelectedModel falls back to the first one.
QList<APIModel> withoutHidden(const QList<APIModel> &models, const QSet<QString> &hidden)
{
    QList<APIModel> visible;
    for (const APIModel &model : models)
        if (!hidden.contains(model.id))
            visible.append(model);
    return visible;
}

// A model without a type counts as text, and case is ignored, so both a missing type and "Text"
// pass.
bool isTextModel(const APIModel &model)
{
    return model.type.value_or(QStringLiteral("text")).toLower() == QLatin1String("text");
}

bool hasName(const APIModel &model)
{
    return model.name && !model.name->isEmpty();
}

} // namespace

// Meant to run once: a second call would connect the lambda again and emit modelListsChanged twice
// per change. startUp sets the saved model before this call, so it refreshes the context window
// itself afterwards.
void ChatViewModel::connectModelSources()
{
    const auto changed = [this] { emit modelListsChanged(); };
    connect(this, &ChatViewModel::availableModelsChanged, this, changed);
    connect(this, &ChatViewModel::tavoImageModelsChanged, this, changed);
    connect(&m_modelSources.customProviders, &CustomProviderStore::configsChanged, this, changed);
    connect(&m_modelSources.preferences, &ModelPreferencesStore::hiddenModelIDsChanged, this, changed);
    connect(&m_modelSources.preferences, &ModelPreferencesStore::disabledProviderIDsChanged, this, changed);
    connect(&LocalAIManager::shared(), &LocalAIManager::modelsChanged, this, changed);
    connect(&m_modelSources.imageProviders, &ImageProviderStore::configsChanged, this, changed);
    // The context window follows the selected model, whoever changes it.
    connect(this, &ChatViewModel::selectedModelChanged, this, &ChatViewModel::refreshContextLimit);
}

// The order of the three sources is the order of preference: Tavo text models, then custom
// providers, then local ones. For an id found in several, deduplicated keeps the earliest
// position. Only the Tavo list is filtered by type here.
QList<APIModel> ChatViewModel::allChatCapableModels() const
{
    const QSet<QString> &hidden = m_modelSources.preferences.hiddenModelIDs();
    QList<APIModel> tavoText;
    for (const APIModel &model : m_availableModels)
        if (isTextModel(model))
            tavoText.append(model);
    return deduplicated(withoutHidden(tavoText, hidden)
                        + withoutHidden(m_modelSources.customProviders.syntheticModels(), hidden)
                        + withoutHidden(LocalAIManager::shared().syntheticModels(), hidden));
}

// Local models have no provider key, so disabling a provider never removes them.
QList<APIModel> ChatViewModel::chatModels() const
{
    const QSet<QString> &disabled = m_modelSources.preferences.disabledProviderIDs();
    QList<APIModel> enabled;
    for (const APIModel &model : allChatCapableModels()) {
        const std::optional<ModelProviderKey> provider = providerKey(model.id);
        if (!provider || !disabled.contains(provider->storedID()))
            enabled.append(model);
    }
    return enabled;
}

// Hidden models are left out here too, but disabled providers are not consulted.
QList<APIModel> ChatViewModel::imageModels() const
{
    const QSet<QString> &hidden = m_modelSources.preferences.hiddenModelIDs();
    return deduplicated(withoutHidden(m_tavoImageModels, hidden)
                        + withoutHidden(m_modelSources.imageProviders.syntheticModels(), hidden)
                        + withoutHidden(LocalAIManager::shared().imageSyntheticModels(), hidden));
}

QList<APIModel> ChatViewModel::tavoOnlyChatModels() const
{
    QList<APIModel> tavo;
    for (const APIModel &model : chatModels())
        if (!m_modelSources.customProviders.config(model.id) && !LocalAIManager::shared().owns(model.id))
            tavo.append(model);
    return tavo;
}

// Tavo is the fallback, not a positive match: an empty id, or one that no local or custom source
// owns, also comes back as Tavo. Callers that need a real Tavo choice must check more than this.
std::optional<ModelProviderKey> ChatViewModel::providerKey(const QString &modelId) const
{
    if (LocalAIManager::shared().owns(modelId))
        return std::nullopt;
    if (const auto owner = m_modelSources.customProviders.config(modelId))
        return ModelProviderKey::custom(owner->id);
    return ModelProviderKey::tavo();
}

// One entry per id, at the position where the id first appeared. With a (no name), b "B", a "A",
// the third entry finds index 0, whose entry lacks a name, and replaces it whole: the result is a
// "A", b "B". Had the first a been named, the third would be dropped.
QList<APIModel> ChatViewModel::deduplicated(const QList<APIModel> &models)
{
    QList<APIModel> kept;
    // Positions stay valid because kept is only appended to or overwritten in place.
    QHash<QString, qsizetype> indexOfId;
    for (const APIModel &model : models) {
        const auto found = indexOfId.constFind(model.id);
        if (found == indexOfId.constEnd()) {
            indexOfId.insert(model.id, kept.size());
            kept.append(model);
        } else if (!hasName(kept.at(*found)) && hasName(model)) {
            kept[*found] = model; // a later entry brings the name the first one lacks
        }
    }
    return kept;
}

QCoro::Task<void> ChatViewModel::fetchModels()
{
    // The view model may be destroyed while a co_await is suspended, so self is tested after each
    // one, in the catch block too, before any member is touched.
    QPointer<ChatViewModel> self(this);
    setIsLoadingModels(true);
    setModelsLoadError(std::nullopt);
    try {
        const QList<APIModel> models = co_await m_apiService.fetchModels();
        if (!self)
            co_return;
        // Cleared before reconciling: otherwise keepsUnlistedTavoChoice could hold on to a model
        // that the fresh list no longer contains.
        m_unlistedTavoChoice.reset();
        setAvailableModels(deduplicated(models));
        reconcileSelectedModel();
    } catch (const std::exception &error) {
        if (!self)
            co_return;
        // The saved choice of a Tavo model stays (see reconcileSelectedModel); nothing else does.
        const std::optional<ModelProviderKey> provider = providerKey(m_selectedModel);
        m_unlistedTavoChoice = !m_selectedModel.isEmpty() && provider && provider->isTavo()
            ? std::optional(m_selectedModel)
            : std::nullopt;
        setAvailableModels({});
        setModelsLoadError(QString::fromUtf8(error.what()));
        std::printf("Failed to fetch models: %s\n", error.what());
        std::fflush(stdout);
    }
    const QList<APIModel> imageModels = co_await TavoImageModels::fetchAvailable();
    if (!self)
        co_return;
    setTavoImageModels(imageModels);
    co_await LocalAIManager::shared().refreshOllamaModels(false);
    if (!self)
        co_return;
    // Runs again because the local models may have changed. After a failed fetch this is the first
    // reconciliation, and it relies on m_unlistedTavoChoice set in the catch block.
    reconcileSelectedModel();
    setIsLoadingModels(false);
}

bool ChatViewModel::keepsUnlistedTavoChoice() const
{
    // Only the model chosen when the list went missing: an id that merely looks like a Tavo model now,
    // such as one of a connection removed since, is no reason to keep a choice.
    if (m_selectedModel.isEmpty() || m_unlistedTavoChoice != m_selectedModel)
        return false;
    // Asked again because a custom or local source may have taken over the id since the fetch
    // failed. Hiding the model or disabling Tavo also ends the exception.
    const std::optional<ModelProviderKey> provider = providerKey(m_selectedModel);
    return provider && provider->isTavo()
        && !m_modelSources.preferences.hiddenModelIDs().contains(m_selectedModel)
        && !m_modelSources.preferences.disabledProviderIDs().contains(provider->storedID());
}

// Call this after any change to what chatModels returns. A selection still listed stays; otherwise
// the first model takes over and is saved: with "b" selected and a, c on offer, "a" is chosen.
void ChatViewModel::reconcileSelectedModel()
{
    // A Tavo model chosen before the service's list became unreachable is no reason to pick another:
    // the list is missing, not the model.
    if (keepsUnlistedTavoChoice())
        return;
    const QList<APIModel> models = chatModels();
    if (models.isEmpty()) {
        // The saved setting is left alone here, so the next start still reads the earlier choice.
        setSelectedModel(QString());
        return;
    }
    for (const APIModel &model : models)
        if (model.id == m_selectedModel)
            return;
    setSelectedModel(models.first().id);
    m_defaults.setValue(selectedModelKey, models.first().id);
}

void ChatViewModel::selectModel(const QString &modelId)
{
    // Compared before the setter runs, since afterwards the two ids would no longer show whether
    // anything changed.
    const bool changes = modelId != m_selectedModel;
    setSelectedModel(modelId); // a change refreshes the context window
    m_defaults.setValue(selectedModelKey, modelId);
    warmIfLocalOllama(modelId);
    if (!changes)
        refreshContextLimit(); // the same model may have been loaded since: its live window may differ
}

void ChatViewModel::warmIfLocalOllama(const QString &modelId)
{
    const std::optional<LocalModelRecord> record = LocalAIManager::shared().record(modelId);
    if (!record || record->backend != LocalBackend::ollama)
        return;
    // Not kept and not awaited: the answer, loaded or not, changes nothing here.
    [](QString modelName) -> QCoro::Task<void> {
        // The name arrives as a by-value parameter, which the coroutine frame owns. A capture
        // would live in the lambda object, which is gone at the end of this statement while the
        // coroutine may still be suspended.
        LocalAIManager &manager = LocalAIManager::shared();
        co_await manager.primeOllamaModel(modelName, keepAliveText(manager.ollamaKeepAliveDuration()));
    }(record->requestModelId);
}

void ChatViewModel::hideModel(const QString &modelId)
{
    // The preference changes first, because the reconciliation reads the hidden ids to decide
    // whether the selection survives.
    m_modelSources.preferences.hideModel(modelId);
    reconcileSelectedModel();
}

void ChatViewModel::restoreModel(const QString &modelId)
{
    m_modelSources.preferences.restoreModel(modelId);
    // Matters when nothing was selected because every model was gone: the restored one can then be
    // picked. An existing valid selection is not moved back.
    reconcileSelectedModel();
}

// Disabling the provider of the selected model moves the selection to the first model left;
// enabling it again does not bring the old selection back.
void ChatViewModel::toggleProvider(const ModelProviderKey &provider)
{
    const bool disabled = m_modelSources.preferences.disabledProviderIDs().contains(provider.storedID());
    m_modelSources.preferences.setProviderDisabled(provider, !disabled);
    reconcileSelectedModel();
}

void ChatViewModel::saveCustomProvider(const CustomProviderConfig &config, const QString &apiKey)
{
    m_modelSources.customProviders.save(config, apiKey);
    reconcileSelectedModel();
}

void ChatViewModel::removeCustomProvider(const QUuid &id)
{
    m_modelSources.customProviders.remove(id);
    reconcileSelectedModel();
}

// No reconciliation is needed: selection goes by id, which a nickname does not alter.
void ChatViewModel::setModelNickname(const std::optional<QString> &nickname, const QString &modelId)
{
    m_modelSources.preferences.setNickname(nickname, modelId);
}

/*
 * Backs the Tavo settings page by combining the chat view model's model list and load state with
 * the stored preferences. Signals from both lead to refreshRows(), which rebuilds the visible
 * rows, and to this class's own signals, on which QML reads the properties again. User actions go
 * the other way: they are passed to the chat view model or the preferences, and the page changes
 * only when those report back. The page calls appear() when shown, which loads the key and starts
 * a fetch if one is needed.
 */
#include "views/providers/TavoProviderSettingsModel.h"

#include "app/ChatViewModel.h"
#include "core/APIKeyStore.h"
#include "core/LocalizedOrder.h"
#include "providers/ModelCatalog.h"
#include "providers/ModelPreferencesStore.h"
#include "providers/TavoAPIService.h"
#include "providers/TavoSupportedModels.h"
#include "views/window/AppFocus.h"

#include <algorithm>

TavoProviderSettingsModel::TavoProviderSettingsModel(QObject *parent)
    : TavoProviderSettingsModel(ProviderSettingsServices::shared(), parent)
{
}

// The key card's two functions capture the services by value. This copies only references, so they
// reach the same stores as m_services without depending on this object.
TavoProviderSettingsModel::TavoProviderSettingsModel(ProviderSettingsServices services, QObject *parent)
    : QObject(parent), m_services(services),
      m_keyCard([services] { return APIKeyStore::loadAPIKey(keyAccount, services.defaults, services.credentials); },
                [services](const QString &key) {
                    APIKeyStore::saveAPIKey(key, keyAccount, services.defaults, services.credentials);
                })
{
    ChatViewModel &chat = m_services.chat;
    ModelPreferencesStore &preferences = m_services.preferences;
    // Connected before bodyChanged because Qt calls slots in the order of connection: by the time
    // QML reads bodyState again, the rows already match the new model list.
    connect(&chat, &ChatViewModel::availableModelsChanged, this, &TavoProviderSettingsModel::refreshRows);
    connect(&chat, &ChatViewModel::availableModelsChanged, this, &TavoProviderSettingsModel::bodyChanged);
    connect(&chat, &ChatViewModel::isLoadingModelsChanged, this, &TavoProviderSettingsModel::bodyChanged);
    connect(&chat, &ChatViewModel::modelsLoadErrorChanged, this, &TavoProviderSettingsModel::bodyChanged);
    // The rows are rebuilt before the signals go out, for the same reason: hiding the last visible
    // model must already read as Empty.
    connect(&preferences, &ModelPreferencesStore::hiddenModelIDsChanged, this, [this] {
        refreshRows();
        emit bodyChanged();
        emit hiddenModelIDsChanged();
    });
    connect(&preferences, &ModelPreferencesStore::favoriteIDsChanged, this, &TavoProviderSettingsModel::refreshRows);
    connect(&preferences, &ModelPreferencesStore::nicknamesChanged, this, &TavoProviderSettingsModel::refreshRows);
    connect(&preferences, &ModelPreferencesStore::disabledProviderIDsChanged, this,
            &TavoProviderSettingsModel::providerEnabledChanged);
    // The signals report only later changes, so the models already available are loaded here.
    refreshRows();
}

QList<APIModel> TavoProviderSettingsModel::visibleModels(const QList<APIModel> &available, const QSet<QString> &hidden)
{
    QList<APIModel> visible;
    // A missing type counts as "text" and case is ignored, so "Text" passes while "image" is
    // dropped. Hidden ids are compared exactly.
    for (const APIModel &model : available)
        if (model.type.value_or(QStringLiteral("text")).toLower() == QLatin1String("text") && !hidden.contains(model.id))
            visible.append(model);
    const QCollator collator = localizedCaseInsensitiveCollator();
    // The stable sort keeps ids that the collator finds equal in the order they arrived. For
    // example b, A, c becomes A, b, c.
    std::stable_sort(visible.begin(), visible.end(),
                     [&](const APIModel &a, const APIModel &b) { return collator.compare(a.id, b.id) < 0; });
    return visible;
}

QString TavoProviderSettingsModel::baseURLText() const
{
    return TavoAPI::baseURL().toString();
}

QString TavoProviderSettingsModel::loadingText() const
{
    const QString host = TavoAPI::baseURL().host();
    // An address without a host part reads "Loading models from API…" instead of leaving a gap.
    return QStringLiteral("Loading models from %1\u2026").arg(host.isEmpty() ? QStringLiteral("API") : host);
}

bool TavoProviderSettingsModel::providerEnabled() const
{
    // The preferences store the providers that are off, so one not listed there is on.
    return !m_services.preferences.disabledProviderIDs().contains(ModelProviderKey::tavo().storedID());
}

QString TavoProviderSettingsModel::switchToolTip() const
{
    return providerEnabled() ? QStringLiteral("Turn Tavo off — every model it serves stops working")
                             : QStringLiteral("Turn Tavo back on");
}

TavoProviderSettingsModel::BodyState TavoProviderSettingsModel::bodyState() const
{
    // The order of the checks decides what is shown: a running load hides an earlier error, and an
    // error hides rows that are still held.
    if (m_services.chat.isLoadingModels())
        return BodyState::Loading;
    if (m_services.chat.modelsLoadError())
        return BodyState::Error;
    // Judged by the filtered rows, so a list whose models are all hidden or not text counts as
    // Empty.
    return m_rows.rows().isEmpty() ? BodyState::Empty : BodyState::List;
}

bool TavoProviderSettingsModel::isLoading() const
{
    return m_services.chat.isLoadingModels();
}

QString TavoProviderSettingsModel::errorText() const
{
    return m_services.chat.modelsLoadError().value_or(QString());
}

QStringList TavoProviderSettingsModel::hiddenModelIDs() const
{
    QStringList ids(m_services.preferences.hiddenModelIDs().cbegin(), m_services.preferences.hiddenModelIDs().cend());
    const QCollator collator = localizedCaseInsensitiveCollator();
    std::sort(ids.begin(), ids.end(), [&](const QString &a, const QString &b) {
        const int order = collator.compare(a, b);
        // Breaks ties by plain string comparison so that the order is the same each time. If the
        // collator finds "GPT" and "gpt" equal, "GPT" comes first because G has the lower code.
        return order != 0 ? order < 0 : a < b; // a set has no order of its own to keep
    });
    return ids;
}

void TavoProviderSettingsModel::appear()
{
    m_keyCard.load();
    AppFocus::activate();
    // Fetches only with an empty list and no load under way. After a failed load that left no
    // models, showing the page again therefore tries once more.
    if (!m_services.chat.availableModels().isEmpty() || m_services.chat.isLoadingModels())
        return;
    startFetch();
}

void TavoProviderSettingsModel::startFetch()
{
    m_services.chat.fetchModels();
}

void TavoProviderSettingsModel::toggleProvider()
{
    m_services.chat.toggleProvider(ModelProviderKey::tavo());
}

void TavoProviderSettingsModel::toggleFavorite(const QString &modelId)
{
    m_services.preferences.toggleFavorite(modelId);
}

QString TavoProviderSettingsModel::nicknameDraft(const QString &modelId) const
{
    // Falls back to the same default name as the rows, but without their "No custom nickname"
    // text, which must not end up in the field as a draft.
    if (const std::optional<QString> nickname = m_services.preferences.nickname(modelId))
        return *nickname;
    return TavoSupportedModels::defaultDisplayName(modelId, apiName(modelId));
}

void TavoProviderSettingsModel::saveNickname(const QString &modelId, const QString &draft)
{
    m_services.chat.setModelNickname(draft, modelId);
}

void TavoProviderSettingsModel::hideModel(const QString &modelId)
{
    m_services.chat.hideModel(modelId);
}

void TavoProviderSettingsModel::restoreModel(const QString &modelId)
{
    m_services.chat.restoreModel(modelId);
}

QString TavoProviderSettingsModel::removalMessage(const QString &modelId)
{
    return modelId + QStringLiteral(" will be hidden from the model picker. You can restore it from the + menu in Models.");
}

// Finds the name the service gave for this id, taking the first match. An id not in the current
// list gives nullopt, which defaultDisplayName() receives in place of a name.
std::optional<QString> TavoProviderSettingsModel::apiName(const QString &modelId) const
{
    for (const APIModel &model : m_services.chat.availableModels())
        if (model.id == modelId)
            return model.name;
    return std::nullopt;
}

// Rebuilds every row from the current models and preferences, then leaves it to setRows() to
// decide between updating in place and resetting. A change of favourite or nickname keeps the ids
// in place, so the view is not reset by it.
void TavoProviderSettingsModel::refreshRows()
{
    const ModelPreferencesStore &preferences = m_services.preferences;
    QList<ProviderModelRowsModel::Row> rows;
    for (const APIModel &model : visibleModels(m_services.chat.availableModels(), preferences.hiddenModelIDs())) {
        // Sets only the id; the remaining fields start from the defaults in Row.
        ProviderModelRowsModel::Row row{model.id};
        if (const std::optional<QString> nickname = preferences.nickname(model.id)) {
            row.secondLine = *nickname;
            row.hasNickname = true;
        } else {
            const QString name = TavoSupportedModels::defaultDisplayName(model.id, model.name);
            // A default name equal to the id would only repeat it on the second line, so the hint
            // is shown instead.
            row.secondLine = name == model.id ? QStringLiteral("No custom nickname") : name;
        }
        row.isFavorite = preferences.favoriteIDs().contains(model.id);
        row.supportsVision = ModelCatalog::supportsVision(model.id);
        rows.append(std::move(row));
    }
    // Must be compared before setRows(), which takes the new rows and overwrites the old. Going
    // from 0 to 5 rows or from 1 to 0 switches the card between Empty and List, while 5 to 4 does
    // not.
    const bool emptiness = rows.isEmpty() != m_rows.rows().isEmpty();
    m_rows.setRows(std::move(rows));
    // Sent after the rows are in place, so that bodyState() reads the new ones.
    if (emptiness)
        emit bodyChanged();
}

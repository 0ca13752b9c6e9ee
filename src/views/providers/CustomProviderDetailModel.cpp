/*
 * Keeps m_config as a copy of the store record whose id is m_id and derives the page's texts, rows
 * and switches from it. Edits are written to the stores rather than to that copy; the stores'
 * change signals then lead back through reload or refreshRows, which update the copy and tell QML.
 * Two operations are coroutines, the model fetch and the logo import, and both must cope with the
 * page or the connection vanishing while they wait. The fetch state is held apart from the record
 * and decides, together with the rows, what the models card shows.
 */
#include "views/providers/CustomProviderDetailModel.h"

#include "app/ChatViewModel.h"
#include "core/APIKeyStore.h"
#include "core/JsonFields.h"
#include "providers/CustomProviderAPIService.h"
#include "providers/CustomProviderStore.h"
#include "providers/ModelCatalog.h"
#include "providers/ModelPreferencesStore.h"
#include "providers/ProviderLogoStore.h"

#include <QPointer>
#include <algorithm>
#include <exception>

CustomProviderDetailModel::CustomProviderDetailModel(QObject *parent)
    : CustomProviderDetailModel(ProviderSettingsServices::shared(), parent)
{
}

// The key card gets a load and a save callback that look at m_id and m_config when called, so the
// same card serves whichever connection is set at that moment.
CustomProviderDetailModel::CustomProviderDetailModel(ProviderSettingsServices services, QObject *parent)
    : QObject(parent), m_services(services),
      m_keyCard([this] { return APIKeyStore::loadAPIKey(keyAccount(), m_services.defaults, m_services.credentials); },
                [this](const QString &key) {
                    // Without a loaded connection there is no record to save the key with, so the
                    // key is dropped.
                    if (m_config)
                        m_services.providers.save(*m_config, key);
                })
{
    connect(&m_services.providers, &CustomProviderStore::configsChanged, this, &CustomProviderDetailModel::reload);
    ModelPreferencesStore &preferences = m_services.preferences;
    connect(&preferences, &ModelPreferencesStore::favoriteIDsChanged, this, &CustomProviderDetailModel::refreshRows);
    connect(&preferences, &ModelPreferencesStore::nicknamesChanged, this, &CustomProviderDetailModel::refreshRows);
    connect(&preferences, &ModelPreferencesStore::disabledProviderIDsChanged, this,
            &CustomProviderDetailModel::providerEnabledChanged);
    // The switch state depends on m_id and its tooltip on the title, so both have to be read again
    // when the connection changes, not just when the disabled set does.
    connect(this, &CustomProviderDetailModel::configChanged, this, &CustomProviderDetailModel::providerEnabledChanged);
}

QString CustomProviderDetailModel::connectionId() const
{
    return m_id.isNull() ? QString() : JsonFields::uuidText(m_id);
}

void CustomProviderDetailModel::setConnectionId(const QString &id)
{
    // Text that is no UUID gives a null id, which connectionId reports as an empty string.
    const QUuid uuid = QUuid::fromString(id);
    if (uuid == m_id)
        return;
    m_id = uuid;
    // A message or spinner belonging to the previous connection must not show on the new one.
    setFetchState(false, std::nullopt);
    reload();
}

QString CustomProviderDetailModel::keyAccount() const
{
    return customProviderKeyAccount(m_id);
}

void CustomProviderDetailModel::reload()
{
    std::optional<CustomProviderConfig> found;
    for (const CustomProviderConfig &config : m_services.providers.configs())
        if (config.id == m_id) {
            found = config;
            break;
        }
    // The store signals a change to any connection; comparing the whole record keeps this page
    // quiet when another one was edited. Both sides being empty counts as equal too.
    if (found == m_config)
        return;
    m_config = std::move(found);
    // The rows are renewed before configChanged goes out, so its listeners find rows and record in
    // step.
    refreshRows();
    emit configChanged();
}

void CustomProviderDetailModel::refreshRows()
{
    const ModelPreferencesStore &preferences = m_services.preferences;
    QList<ProviderModelRowsModel::Row> rows;
    if (m_config) {
        for (const QString &modelId : m_config->trimmedModelIDs()) {
            ProviderModelRowsModel::Row row{modelId};
            const std::optional<QString> nickname = preferences.nickname(modelId);
            row.hasNickname = nickname.has_value();
            row.secondLine = nickname.value_or(QStringLiteral("No custom nickname"));
            row.isFavorite = preferences.favoriteIDs().contains(modelId);
            row.supportsVision = ModelCatalog::supportsVision(modelId);
            rows.append(std::move(row));
        }
    }
    // Despite its name this is true only when the list turns from empty to filled or back, the one
    // way rows affect bodyState. Going from three rows to two emits nothing; going from one to
    // none does. It has to be worked out before setRows replaces the old rows.
    const bool emptiness = rows.isEmpty() != m_rows.rows().isEmpty();
    m_rows.setRows(std::move(rows));
    if (emptiness)
        emit bodyStateChanged();
}

QString CustomProviderDetailModel::title() const
{
    return m_config ? m_config->displayName() : QString();
}

QString CustomProviderDetailModel::subtitle() const
{
    if (!m_config)
        return {};
    const QString base = m_config->baseURL.isEmpty() ? QStringLiteral("No base URL set") : m_config->baseURL;
    // The company name goes in front of the address only when the connection has a custom name
    // that is more than blanks.
    if (!m_config->customName || m_config->customName->trimmed().isEmpty())
        return base;
    return companyName(m_config->brand) + QStringLiteral(" · ") + base;
}

QString CustomProviderDetailModel::brand() const
{
    return m_config ? rawValue(m_config->brand) : QString();
}

QUrl CustomProviderDetailModel::customLogoUrl() const
{
    // hasCustomLogo also proves that m_config is set, which makes both dereferences here valid.
    return hasCustomLogo() ? m_services.logos.imageUrl(*m_config->customLogoFileName) : QUrl();
}

bool CustomProviderDetailModel::hasCustomLogo() const
{
    return m_config && m_config->customLogoFileName;
}

QString CustomProviderDetailModel::keyPlaceholder() const
{
    return m_config ? QStringLiteral("Paste your %1 API key").arg(companyName(m_config->brand)) : QString();
}

QString CustomProviderDetailModel::refreshToolTip() const
{
    return QStringLiteral("Fetch the current model list from ") + title();
}

QString CustomProviderDetailModel::fetchingText() const
{
    return QStringLiteral("Fetching models from %1…").arg(title());
}

QString CustomProviderDetailModel::removeConnectionMessage() const
{
    return QStringLiteral("This deletes the saved key and model list for %1. Chats you already had with it are kept.")
        .arg(title());
}

bool CustomProviderDetailModel::providerEnabled() const
{
    // The store lists the disabled providers, so an id it has never seen counts as enabled.
    return !m_services.preferences.disabledProviderIDs().contains(ModelProviderKey::custom(m_id).storedID());
}

QString CustomProviderDetailModel::switchToolTip() const
{
    return providerEnabled()
        ? QStringLiteral("Turn %1 off — this connection only, doesn't affect Tavo or your other providers").arg(title())
        : QStringLiteral("Turn %1 back on").arg(title());
}

CustomProviderDetailModel::BodyState CustomProviderDetailModel::bodyState() const
{
    // The order sets the priority: a running fetch hides an earlier error, and an error hides the
    // rows even when the stored list is not empty.
    if (m_isFetchingModels)
        return BodyState::Fetching;
    if (m_fetchError)
        return BodyState::Error;
    return m_rows.rows().isEmpty() ? BodyState::Empty : BodyState::List;
}

void CustomProviderDetailModel::appear()
{
    m_keyCard.load();
}

void CustomProviderDetailModel::toggleProvider()
{
    // Nothing is emitted here; providerEnabledChanged follows once the preferences report a
    // changed disabled set.
    m_services.chat.toggleProvider(ModelProviderKey::custom(m_id));
}

void CustomProviderDetailModel::setFetchState(bool fetching, const std::optional<QString> &error)
{
    if (fetching == m_isFetchingModels && error == m_fetchError)
        return;
    m_isFetchingModels = fetching;
    m_fetchError = error;
    emit fetchStateChanged();
    emit bodyStateChanged();
}

void CustomProviderDetailModel::refreshModels()
{
    if (!m_config)
        return;
    const std::optional<QString> key = APIKeyStore::loadAPIKey(keyAccount(), m_services.defaults, m_services.credentials);
    if (!key) {
        // The fetching flag is passed on unchanged, so a request that is already running still
        // shows as running.
        setFetchState(m_isFetchingModels, missingKeyText);
        return;
    }
    setFetchState(true, std::nullopt);
    fetchAndStore(*m_config, *key);
}

// Both parameters are taken by value because the coroutine goes on after refreshModels has
// returned; references to m_config or to the caller's key could dangle by then.
QCoro::Task<void> CustomProviderDetailModel::fetchAndStore(CustomProviderConfig config, QString key)
{
    // The page can be destroyed during the wait. The store is therefore bound to a local
    // reference, and after the wait the page is reached only through this pointer, so a finished
    // fetch is still stored when the page is gone.
    QPointer<CustomProviderDetailModel> self(this);
    CustomProviderStore &store = m_services.providers;
    QStringList ids;
    std::optional<QString> failure;
    try {
        ids = co_await CustomProviderAPIService::fetchAvailableModels(config.baseURL, config.format, key);
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    }
    // An empty answer is treated as a failure, which leaves the stored list as it was instead of
    // wiping it.
    if (!failure && ids.isEmpty())
        failure = noModelsText;
    if (!failure) {
        std::sort(ids.begin(), ids.end()); // code-point order: upper case before lower case
        // The record as stored now: edits and a logo chosen meanwhile stay, a removal stays a removal.
        for (CustomProviderConfig stored : store.configs()) {
            if (stored.id != config.id)
                continue;
            // Only the ids are replaced in this fresh copy; saving the config passed in would undo
            // changes made during the wait.
            stored.modelIDs = ids;
            try {
                store.save(stored, QString());
            } catch (const std::exception &) {
                // The page shows the list as stored.
            }
            // The loop ends right after the save, so a list the save may have altered is not
            // walked any further.
            break;
        }
    }
    if (self)
        self->setFetchState(false, failure);
}

void CustomProviderDetailModel::removeModelId(const QString &modelId)
{
    if (!m_config)
        return;
    // The change is made on a copy; m_config itself follows through reload when the store reports
    // the new record.
    CustomProviderConfig record = *m_config;
    // The rows carry trimmed ids while the stored entries may still have blanks around them, so a
    // stored " model-a " has to match the row "model-a". Duplicates go together.
    record.modelIDs.removeIf([&](const QString &entry) { return entry.trimmed() == modelId; });
    try {
        m_services.providers.save(record, QString());
    } catch (const std::exception &) {
        // The page shows the list as stored.
    }
}

void CustomProviderDetailModel::toggleFavorite(const QString &modelId)
{
    m_services.preferences.toggleFavorite(modelId);
}

QString CustomProviderDetailModel::nicknameDraft(const QString &modelId) const
{
    return m_services.preferences.nickname(modelId).value_or(QString());
}

void CustomProviderDetailModel::saveNickname(const QString &modelId, const QString &draft)
{
    m_services.chat.setModelNickname(draft, modelId);
}

QString CustomProviderDetailModel::modelRemovalMessage(const QString &modelId)
{
    return modelId
        + QStringLiteral(" will be removed from this connection's model list. Type it back in manually, or refresh "
                         "to fetch it again, any time.");
}

void CustomProviderDetailModel::pickLogo(const QUrl &file)
{
    if (file.isLocalFile())
        setLogoFrom(file.toLocalFile());
}

QCoro::Task<void> CustomProviderDetailModel::setLogoFrom(QString path)
{
    // The id and both stores are taken before the wait and no member is used after it: by then the
    // page may be gone or may show another connection, and the logo belongs to the one it was
    // picked for.
    const QUuid id = m_id;
    ProviderLogoStore &logos = m_services.logos;
    CustomProviderStore &store = m_services.providers;
    std::optional<QString> name;
    try {
        // The old file stays until the connection names the new one.
        name = co_await logos.saveLogo(path, std::nullopt, id);
    } catch (const std::exception &) {
    }
    if (!name)
        co_return;
    // The connection is looked up only now, because a lookup made before the wait could be out of
    // date.
    const auto stored = std::find_if(store.configs().cbegin(), store.configs().cend(),
                                     [&](const CustomProviderConfig &c) { return c.id == id; });
    if (stored == store.configs().cend()) {
        logos.deleteLogo(*name); // the connection went while the image was being read
        co_return;
    }
    // Copied before setCustomLogo, which changes the record that the iterator points at. The old
    // file is deleted last, so the connection does not name a deleted file in between.
    const std::optional<QString> previous = stored->customLogoFileName;
    store.setCustomLogo(name, id);
    if (previous)
        logos.deleteLogo(*previous);
}

void CustomProviderDetailModel::resetLogo()
{
    if (!hasCustomLogo())
        return;
    // A copy is needed because setCustomLogo can trigger reload, which replaces m_config and the
    // name inside it.
    const QString previous = *m_config->customLogoFileName;
    m_services.providers.setCustomLogo(std::nullopt, m_id);
    m_services.logos.deleteLogo(previous);
}

void CustomProviderDetailModel::removeConnection()
{
    m_services.chat.removeCustomProvider(m_id);
}

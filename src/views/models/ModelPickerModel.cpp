#include "views/models/ModelPickerModel.h"

#include "app/ChatViewModel.h"
#include "local/LocalAIManager.h"
#include "providers/CustomProviderStore.h"
#include "providers/ModelCatalog.h"
#include "providers/ModelPreferencesStore.h"
#include "providers/ProviderLogoStore.h"
#include "providers/TavoSupportedModels.h"

#include <QUrl>

namespace {

const QString noModelsNote = QStringLiteral("No models configured yet.");
const QString turnedOffNote = QStringLiteral("Turned off — click the gear to turn it back on.");

QString customLogoSource(const ProviderGroup &group)
{
    return group.customLogoFileName ? ProviderLogoStore::shared().imageUrl(*group.customLogoFileName).toString()
                                    : QString();
}

} // namespace

ModelPickerModel::ModelPickerModel(QObject *parent)
    : ModelPickerModel(ChatViewModel::shared(), ModelSources::shared(), parent)
{
}

ModelPickerModel::ModelPickerModel(ChatViewModel &chat, ModelSources sources, QObject *parent)
    : QAbstractListModel(parent), m_chat(chat), m_sources(sources)
{
    connectSources();
    rebuild();
}

void ModelPickerModel::connectSources()
{
    const auto rebuildRows = [this] { rebuild(); };
    const auto selection = [this] { emit selectionChanged(); };
    connect(&m_chat, &ChatViewModel::modelListsChanged, this, rebuildRows);
    connect(&m_chat, &ChatViewModel::isLoadingModelsChanged, this, rebuildRows);
    connect(&m_chat, &ChatViewModel::modelsLoadErrorChanged, this, rebuildRows);
    connect(&m_chat, &ChatViewModel::selectedModelChanged, this, rebuildRows);
    ModelPreferencesStore &preferences = m_sources.preferences;
    connect(&preferences, &ModelPreferencesStore::favoriteIDsChanged, this, rebuildRows);
    connect(&preferences, &ModelPreferencesStore::nicknamesChanged, this, rebuildRows);
    connect(&preferences, &ModelPreferencesStore::collapsedProviderGroupIDsChanged, this, rebuildRows);
    // The button's text and logo follow the selection, the nicknames and the lists.
    connect(this, &ModelPickerModel::rowsRebuilt, this, selection);
}

ModelPickerInputs ModelPickerModel::inputs() const
{
    const ModelPreferencesStore &preferences = m_sources.preferences;
    return {
        .allChatCapableModels = m_chat.allChatCapableModels(),
        .chatModels = m_chat.chatModels(),
        .availableModels = m_chat.availableModels(),
        .customProviders = m_sources.customProviders.configs(),
        .favoriteIDs = preferences.favoriteIDs(),
        .disabledProviderIDs = preferences.disabledProviderIDs(),
        .providerKey = [this](const QString &id) { return m_chat.providerKey(id); },
        .isLocal = [](const QString &id) { return LocalAIManager::shared().owns(id); },
    };
}

void ModelPickerModel::appendModelRows(const QList<APIModel> &models)
{
    for (const APIModel &model : models)
        m_rows.append({RowKind::Model, model});
}

void ModelPickerModel::rebuild()
{
    beginResetModel();
    m_rows.clear();
    const ModelPickerInputs read = inputs();
    m_sections = ModelPickerSections::build(read, m_searchText);
    const QList<APIModel> imageModels = m_chat.imageModels();

    if (m_chat.isLoadingModels())
        m_body = Body::Loading;
    else if (read.allChatCapableModels.isEmpty())
        m_body = m_chat.modelsLoadError() ? Body::Error : Body::EmptyCatalog;
    else if (m_sections.favoriteModels.isEmpty() && m_sections.localModels.isEmpty() && m_sections.providerGroups.isEmpty())
        m_body = Body::NoMatch;
    else
        m_body = Body::List;

    if (m_body == Body::List) {
        if (!m_sections.favoriteModels.isEmpty()) {
            m_rows.append({RowKind::FavoritesHeader});
            appendModelRows(m_sections.favoriteModels);
            m_rows.append({RowKind::Divider});
        }
        if (!m_sections.localModels.isEmpty()) {
            m_rows.append({RowKind::LocalHeader});
            appendModelRows(m_sections.localModels);
            m_rows.append({RowKind::Divider});
        }
        // Models of other providers stay listed after a failed fetch of the Tavo list; the error and the
        // way to fetch again take the Tavo group's place.
        if (const auto &error = m_chat.modelsLoadError())
            m_rows.append({RowKind::TavoError, {}, nullptr, *error});
        const QSet<QString> &collapsed = m_sources.preferences.collapsedProviderGroupIDs();
        for (const ProviderGroup &group : std::as_const(m_sections.providerGroups)) {
            m_rows.append({RowKind::ProviderHeader, {}, &group});
            if (collapsed.contains(group.id))
                continue;
            if (!group.isEnabled)
                m_rows.append({RowKind::Note, {}, &group, turnedOffNote});
            else if (group.models.isEmpty())
                m_rows.append({RowKind::Note, {}, &group, noModelsNote});
            else
                appendModelRows(group.models);
        }
        if (!imageModels.isEmpty()) {
            m_rows.append({RowKind::Divider});
            m_rows.append({RowKind::ImageHeader});
            appendModelRows(imageModels);
        }
    }
    endResetModel();
    emit rowsRebuilt();
}

int ModelPickerModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ModelPickerModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows.at(index.row());
    if (role == KindRole)
        return int(row.kind);
    if (role == TextRole)
        return row.text;
    if (row.kind == RowKind::Model)
        return modelData(row.model, role);
    if (row.group)
        return groupData(*row.group, role);
    return {};
}

QVariant ModelPickerModel::modelData(const APIModel &model, int role) const
{
    switch (role) {
    case ModelIdRole: return model.id;
    case DisplayNameRole: return displayName(model.id, model.name);
    case BrandRole: return rawValue(ModelCatalog::brand(model.id));
    case SupportsVisionRole: return ModelCatalog::supportsVision(model.id);
    case IsProRole: return model.tier && model.tier->toLower() == QLatin1String("premium");
    case IsFavoriteRole: return m_sources.preferences.favoriteIDs().contains(model.id);
    case IsSelectedRole: return model.id == m_chat.selectedModel();
    default: return {};
    }
}

QVariant ModelPickerModel::groupData(const ProviderGroup &group, int role) const
{
    switch (role) {
    case GroupKeyRole: return group.id;
    case SettingsSelectionIdRole: return group.settingsSelectionId;
    case TitleRole: return group.title;
    case IsEnabledRole: return group.isEnabled;
    case IsCollapsedRole: return m_sources.preferences.collapsedProviderGroupIDs().contains(group.id);
    case BrandRole: return rawValue(group.brand);
    case CustomLogoSourceRole: return customLogoSource(group);
    default: return {};
    }
}

QHash<int, QByteArray> ModelPickerModel::roleNames() const
{
    return {
        {KindRole, "kind"},
        {ModelIdRole, "modelId"},
        {DisplayNameRole, "displayName"},
        {BrandRole, "brand"},
        {SupportsVisionRole, "supportsVision"},
        {IsProRole, "isPro"},
        {IsFavoriteRole, "isFavorite"},
        {IsSelectedRole, "isSelected"},
        {GroupKeyRole, "groupKey"},
        {SettingsSelectionIdRole, "settingsSelectionId"},
        {TitleRole, "title"},
        {IsEnabledRole, "isEnabled"},
        {IsCollapsedRole, "isCollapsed"},
        {CustomLogoSourceRole, "customLogoSource"},
        {TextRole, "text"},
    };
}

void ModelPickerModel::setSearchText(const QString &text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    emit searchTextChanged();
    rebuild();
}

QString ModelPickerModel::loadError() const
{
    return m_chat.modelsLoadError().value_or(QString());
}

QString ModelPickerModel::displayName(const QString &modelId, const std::optional<QString> &apiName) const
{
    if (const std::optional<QString> nickname = m_sources.preferences.nickname(modelId))
        return *nickname;
    return TavoSupportedModels::defaultDisplayName(modelId, apiName);
}

QString ModelPickerModel::selectedDisplayName() const
{
    if (m_chat.isLoadingModels())
        return QStringLiteral("Loading models…");
    const QString &selected = m_chat.selectedModel();
    if (selected.isEmpty())
        return QStringLiteral("Select a model");
    std::optional<QString> name;
    for (const APIModel &model : m_chat.chatModels()) {
        if (model.id == selected) {
            name = model.name;
            break;
        }
    }
    return displayName(selected, name);
}

bool ModelPickerModel::hasSelection() const
{
    return !m_chat.selectedModel().isEmpty();
}

QString ModelPickerModel::selectedBrand() const
{
    return rawValue(ModelCatalog::brand(m_chat.selectedModel()));
}

bool ModelPickerModel::selectedRunsLocally() const
{
    return LocalAIManager::shared().owns(m_chat.selectedModel());
}

bool ModelPickerModel::isButtonEnabled() const
{
    // Enabled also with nothing listed: the popover is where a failed fetch is shown and retried.
    return !m_chat.isLoadingModels();
}

void ModelPickerModel::choose(const QString &modelId)
{
    m_chat.selectModel(modelId);
    emit closeRequested();
}

void ModelPickerModel::toggleFavorite(const QString &modelId)
{
    m_sources.preferences.toggleFavorite(modelId);
}

void ModelPickerModel::toggleCollapsed(const QString &groupKey)
{
    for (const ProviderGroup &group : std::as_const(m_sections.providerGroups)) {
        if (group.id == groupKey) {
            m_sources.preferences.toggleProviderGroupCollapsed(group.key);
            return;
        }
    }
}

void ModelPickerModel::openSettings(const QString &settingsSelectionId)
{
    emit closeRequested();
    emit openProviderSettings(settingsSelectionId);
}

void ModelPickerModel::retry()
{
    m_chat.fetchModels(); // runs on by itself; the lists follow its progress
}

void ModelPickerModel::popoverShown()
{
    if (m_chat.allChatCapableModels().isEmpty() && !m_chat.isLoadingModels())
        retry();
}

/*
 * Turns the chat view model's lists and the stored model preferences into one flat list of rows.
 * The view's actions write to the chat view model, the preferences or the search text and leave
 * the rows alone; the resulting change signals, or setSearchText itself, lead to rebuild(). That
 * reads the inputs afresh, has ModelPickerSections filter and sort them, picks the body state and
 * hands over the rows. It ends with rowsRebuilt, which is passed on as selectionChanged, so the
 * button's properties are read again too. Rows hold what was true at the rebuild, while the
 * button's getters ask the chat view model at each call.
 */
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

// The chat view model is held by reference, so it must outlive this object. The first rebuild runs
// here, so the rows and the body state are filled before a view can attach.
ModelPickerModel::ModelPickerModel(ChatViewModel &chat, ModelSources sources, QObject *parent)
    : KeyedListModel(parent), m_chat(chat), m_sources(sources)
{
    connectSources();
    rebuild();
}

void ModelPickerModel::connectSources()
{
    // Stars, nicknames, the selection mark and the fold state are stored in the rows themselves,
    // so a change of any of these needs a rebuild and not just a repaint.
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

// The lists and sets are read at the time of the call, but the two functions ask their owners when
// they are called. `providerKey` captures `this`, so the result must not outlive the model;
// rebuild() keeps it only as a local.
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

// The section is part of the id because a favorite is listed twice, under the favorites and again
// in its own section: model "m1" gives "favorites/m1" and "tavo/m1". With the bare model id the
// two rows would share one key.
ModelPickerRow ModelPickerModel::modelRow(const QString &section, const APIModel &model) const
{
    ModelPickerRow row{.id = section + u'/' + model.id, .kind = int(RowKind::Model), .model = model};
    row.displayName = displayName(model.id, model.name);
    row.isFavorite = m_sources.preferences.favoriteIDs().contains(model.id);
    row.isSelected = model.id == m_chat.selectedModel();
    return row;
}

// Builds both the header and the note of a provider group. The prefix keeps their ids apart when
// both are listed: the Tavo group gives "header/tavo" and "note/tavo".
ModelPickerRow ModelPickerModel::groupRow(RowKind kind, const ProviderGroup &group, const QString &text) const
{
    const QString part = kind == RowKind::ProviderHeader ? QStringLiteral("header/") : QStringLiteral("note/");
    return {.id = part + group.id,
            .kind = int(kind),
            .groupKey = group.id,
            .settingsSelectionId = group.settingsSelectionId,
            .title = group.title,
            .isEnabled = group.isEnabled,
            .isCollapsed = m_sources.preferences.collapsedProviderGroupIDs().contains(group.id),
            .brand = rawValue(group.brand),
            .customLogoSource = customLogoSource(group),
            .text = text};
}

// Sections and body state are settled first and the rows are derived from them, so the three agree
// once rowsRebuilt is emitted. For a body other than List the row list stays empty.
void ModelPickerModel::rebuild()
{
    QList<ModelPickerRow> rows;
    const ModelPickerInputs read = inputs();
    m_sections = ModelPickerSections::build(read, m_searchText);
    const QList<APIModel> imageModels = m_chat.imageModels();

    // The order decides between states that hold together. Loading wins even when models are
    // already known. A fetch error fills the whole body only when there is no chat model at all;
    // otherwise it becomes a row in the list. NoMatch means that models exist but no section came
    // out of the build; image models do not count in that test.
    if (m_chat.isLoadingModels())
        m_body = Body::Loading;
    else if (read.allChatCapableModels.isEmpty())
        m_body = m_chat.modelsLoadError() ? Body::Error : Body::EmptyCatalog;
    else if (m_sections.favoriteModels.isEmpty() && m_sections.localModels.isEmpty() && m_sections.providerGroups.isEmpty())
        m_body = Body::NoMatch;
    else
        m_body = Body::List;

    // The header row carries only its id and kind, since the other fields belong to provider
    // groups and models. Callers check for an empty list first, as the header is added in any
    // case.
    const auto appendSection = [&](const QString &name, RowKind header, const QList<APIModel> &models) {
        rows.append({.id = QStringLiteral("header/") + name, .kind = int(header)});
        for (const APIModel &model : models)
            rows.append(modelRow(name, model));
    };
    // The name serves only to give each divider an id of its own.
    const auto appendDivider = [&](const QString &below) {
        rows.append({.id = QStringLiteral("divider/") + below, .kind = int(RowKind::Divider)});
    };
    if (m_body == Body::List) {
        if (!m_sections.favoriteModels.isEmpty()) {
            appendSection(QStringLiteral("favorites"), RowKind::FavoritesHeader, m_sections.favoriteModels);
            appendDivider(QStringLiteral("favorites"));
        }
        if (!m_sections.localModels.isEmpty()) {
            appendSection(QStringLiteral("local"), RowKind::LocalHeader, m_sections.localModels);
            appendDivider(QStringLiteral("local"));
        }
        // Models of other providers stay listed after a failed fetch of the Tavo list; the error and the
        // way to fetch again take the Tavo group's place.
        if (const auto &error = m_chat.modelsLoadError())
            rows.append({.id = QStringLiteral("tavoError"), .kind = int(RowKind::TavoError), .text = *error});
        const QSet<QString> &collapsed = m_sources.preferences.collapsedProviderGroupIDs();
        for (const ProviderGroup &group : std::as_const(m_sections.providerGroups)) {
            // The header goes in before the fold is checked, so a collapsed group keeps the row
            // that unfolds it.
            rows.append(groupRow(RowKind::ProviderHeader, group));
            if (collapsed.contains(group.id))
                continue;
            // Being turned off is tested first, so such a group shows its note in place of its
            // models, and also when it has none. The note about missing models appears only
            // without a search, because the build drops groups in which a search finds nothing.
            if (!group.isEnabled)
                rows.append(groupRow(RowKind::Note, group, turnedOffNote));
            else if (group.models.isEmpty())
                rows.append(groupRow(RowKind::Note, group, noModelsNote));
            else
                for (const APIModel &model : group.models)
                    rows.append(modelRow(group.id, model));
        }
        // Image models come straight from the chat view model and not through the section build,
        // so the search text does not narrow them.
        if (!imageModels.isEmpty()) {
            appendDivider(QStringLiteral("groups"));
            appendSection(QStringLiteral("image"), RowKind::ImageHeader, imageModels);
        }
    }
    setRows(rows);
    // Emitted after setRows, so whoever reacts to it finds the new rows, body and sections in
    // place.
    emit rowsRebuilt();
}

QVariant ModelPickerModel::roleValue(const ModelPickerRow &row, int role) const
{
    switch (role) {
    case KindRole: return row.kind;
    case TextRole: return row.text;
    case ModelIdRole: return row.model.id;
    case DisplayNameRole: return row.displayName;
    // A model row stores no brand of its own; it is worked out from the model id. Other rows give
    // the brand stored in them, which is empty for anything but a provider group's header or note.
    case BrandRole: return RowKind(row.kind) == RowKind::Model ? rawValue(ModelCatalog::brand(row.model.id)) : row.brand;
    case SupportsVisionRole: return ModelCatalog::supportsVision(row.model.id);
    // The tier is optional and its letter case is ignored: "Premium" gives true, a model without a
    // tier gives false.
    case IsProRole: return row.model.tier && row.model.tier->toLower() == QLatin1String("premium");
    case IsFavoriteRole: return row.isFavorite;
    case IsSelectedRole: return row.isSelected;
    case GroupKeyRole: return row.groupKey;
    case SettingsSelectionIdRole: return row.settingsSelectionId;
    case TitleRole: return row.title;
    case IsEnabledRole: return row.isEnabled;
    case IsCollapsedRole: return row.isCollapsed;
    case CustomLogoSourceRole: return row.customLogoSource;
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

// The text is kept as typed; trimming and lower-casing happen in the build. searchTextChanged goes
// out before the rebuild, so its receivers still see the old rows.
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
    // Stays empty when the selected model is not in the chat list, for instance after that list
    // changed. displayName then has only the nickname and the catalogue's default to go by, so the
    // button still shows a name.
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

// Changes the stored favorites only; the star and the favorites section follow through
// favoriteIDsChanged.
void ModelPickerModel::toggleFavorite(const QString &modelId)
{
    m_sources.preferences.toggleFavorite(modelId);
}

void ModelPickerModel::toggleCollapsed(const QString &groupKey)
{
    // The view knows a group by its text id while the store takes the key, so the shown groups
    // serve to translate one into the other. An id that is not among them, such as one from before
    // a rebuild, does nothing.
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
    // Models of other providers count as well: when some are listed, opening the popover fetches
    // nothing, and fetching again after an error is left to retry().
    if (m_chat.allChatCapableModels().isEmpty() && !m_chat.isLoadingModels())
        retry();
}

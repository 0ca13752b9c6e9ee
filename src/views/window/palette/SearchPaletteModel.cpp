/*
 * Builds a flat list of rows from several stores and lets the view search it, move a highlight
 * through it and act on a row. Typed text, a change in a store or a new view model ends in
 * rebuild(), which composes the list afresh and resets the model only when it differs. The
 * highlight is a plain row number kept apart from the rows, so the code that acts on it checks the
 * range first.
 */
#include "SearchPaletteModel.h"

#include "PaletteEntries.h"
#include "app/AppearanceSettings.h"
#include "app/ChatViewModel.h"
#include "core/JsonFields.h"
#include "local/LocalAIManager.h"
#include "providers/ModelPreferencesStore.h"

namespace {

QString kindName(PaletteItem::Kind kind)
{
    switch (kind) {
    case PaletteItem::Kind::conversation: return QStringLiteral("conversation");
    case PaletteItem::Kind::openSettings: return QStringLiteral("openSettings");
    case PaletteItem::Kind::switchModel: return QStringLiteral("switchModel");
    case PaletteItem::Kind::setTheme: return QStringLiteral("setTheme");
    case PaletteItem::Kind::newChat: return QStringLiteral("newChat");
    }
    return {};
}

} // namespace

SearchPaletteModel::SearchPaletteModel(QObject *parent)
    : QAbstractListModel(parent)
{
    // Makes the first rebuild, so the "New chat" row is there before a view model is set.
    setAppearance(&AppearanceSettings::shared());
}

int SearchPaletteModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

QHash<int, QByteArray> SearchPaletteModel::roleNames() const
{
    return {
        {ItemIdRole, "itemId"},   {KindRole, "kind"},         {IconRole, "icon"},
        {TitleRole, "title"},     {SubtitleRole, "subtitle"}, {SectionTitleRole, "sectionTitle"},
    };
}

QVariant SearchPaletteModel::data(const QModelIndex &index, int role) const
{
    // Besides a foreign or nested index this refuses a row past the end, so at() below stays in
    // range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const PaletteItem &item = m_items.at(index.row());
    switch (role) {
    case ItemIdRole: return item.id;
    case KindRole: return kindName(item.kind);
    case IconRole: return item.icon;
    case TitleRole: return item.title;
    case SubtitleRole: return item.subtitle && !item.subtitle->isEmpty() ? QVariant(*item.subtitle) : QVariant();
    case SectionTitleRole: {
        const QString title = item.sectionTitle();
        // Rows with sections A, A, B give A, an empty string and B. A title depends on the row
        // above, which works because rebuild() resets all rows together.
        const bool firstOfGroup = index.row() == 0 || m_items.at(index.row() - 1).sectionTitle() != title;
        return firstOfGroup ? title : QString();
    }
    }
    return {};
}

QObject *SearchPaletteModel::viewModel() const
{
    return m_viewModel;
}

void SearchPaletteModel::setViewModel(QObject *viewModel)
{
    auto *chat = qobject_cast<ChatViewModel *>(viewModel);
    if (chat == m_viewModel)
        return;
    if (m_viewModel) {
        disconnect(m_viewModel, nullptr, this, nullptr);
        // The preferences are a sender of their own, so disconnecting the view model alone would
        // leave their nickname signal connected.
        disconnect(&m_viewModel->modelPreferences(), nullptr, this, nullptr);
    }
    m_viewModel = chat;
    // Whatever the search kept belongs to the earlier chats, so it is dropped before rebuild()
    // matches again.
    m_search.forget();
    if (chat) {
        connect(chat, &ChatViewModel::conversationsChanged, this, [this] {
            m_search.forget();
            rebuild();
        });
        connect(chat, &ChatViewModel::modelListsChanged, this, &SearchPaletteModel::rebuild);
        connect(&chat->modelPreferences(), &ModelPreferencesStore::nicknamesChanged, this, &SearchPaletteModel::rebuild);
    }
    rebuild();
    emit viewModelChanged();
}

void SearchPaletteModel::setAppearance(AppearanceSettings *appearance)
{
    if (m_appearance)
        disconnect(m_appearance, nullptr, this, nullptr);
    m_appearance = appearance;
    connect(appearance, &AppearanceSettings::themeChanged, this, &SearchPaletteModel::rebuild);
    rebuild();
}

void SearchPaletteModel::setSearchText(const QString &text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    // The query must be set before rebuild(), which matches against it and not against the typed
    // text.
    m_query = PaletteEntries::normalizedQuery(text);
    emit searchTextChanged();
    rebuild();
    setSelectedIndex(0);
}

void SearchPaletteModel::setSelectedIndex(int index)
{
    if (index == m_selectedIndex)
        return;
    m_selectedIndex = index;
    emit selectedIndexChanged();
}

bool SearchPaletteModel::showsNoMatches() const
{
    // The "New chat" row is in the list whatever the query, so a single row means that nothing
    // else matched.
    return m_items.size() <= 1 && !m_query.isEmpty();
}

void SearchPaletteModel::rebuild()
{
    QList<PaletteItem> items{PaletteEntries::newChat()};
    if (m_viewModel) {
        const QList<Conversation> conversations = m_viewModel->sortedConversations();
        for (const Conversation &conversation : m_query.isEmpty() ? conversations : m_search.matching(conversations, m_query))
            items.append(PaletteEntries::conversation(conversation));
    }
    items.append(PaletteEntries::settingsResults(m_query));
    if (m_viewModel) {
        const ModelPreferencesStore &preferences = m_viewModel->modelPreferences();
        // The nickname lookup holds a reference to the preferences, so it must not be used after
        // the view model is gone.
        const PaletteEntries::ModelNaming naming{
            .nickname = [&](const QString &id) { return preferences.nickname(id); },
            .isLocal = [](const QString &id) { return LocalAIManager::shared().owns(id); },
        };
        items.append(PaletteEntries::modelResults(m_viewModel->chatModels(), m_query, naming));
    }
    if (m_appearance)
        items.append(PaletteEntries::themeResults(m_query, m_appearance->theme()));

    // An unchanged list is not reset, since a reset makes the view drop its delegates and build
    // them again.
    if (items == m_items)
        return;
    beginResetModel();
    m_items = std::move(items);
    endResetModel();
    emit entriesChanged();
}

void SearchPaletteModel::moveBy(int step)
{
    const int n = count();
    if (n == 0)
        return;
    // A C++ remainder keeps the sign of the dividend, so n is added before the second one: with 5
    // rows, up from row 0 gives (-1 % 5 + 5) % 5 = 4.
    setSelectedIndex(((m_selectedIndex + step) % n + n) % n);
}

void SearchPaletteModel::moveUp()
{
    moveBy(-1);
}

void SearchPaletteModel::moveDown()
{
    moveBy(1);
}

void SearchPaletteModel::activateSelection()
{
    if (m_selectedIndex >= 0 && m_selectedIndex < count())
        activate(m_selectedIndex);
}

void SearchPaletteModel::activate(int index)
{
    if (index < 0 || index >= count())
        return;
    // A copy, not a reference: a slot of closeRequested may change the list through rebuild()
    // while the entry is still needed.
    const PaletteItem item = m_items.at(index);
    emit closeRequested();
    switch (item.kind) {
    case PaletteItem::Kind::conversation:
        emit conversationChosen(JsonFields::uuidText(item.conversationId));
        break;
    case PaletteItem::Kind::openSettings:
        emit settingsPageChosen(item.settingsPageId ? QVariant(*item.settingsPageId) : QVariant());
        break;
    case PaletteItem::Kind::switchModel:
        if (m_viewModel)
            m_viewModel->selectModel(item.modelId);
        break;
    case PaletteItem::Kind::setTheme:
        if (m_appearance)
            m_appearance->setTheme(item.theme);
        break;
    case PaletteItem::Kind::newChat:
        emit newChatRequested();
        break;
    }
}

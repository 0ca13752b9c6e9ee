#pragma once

#include "ConversationSearch.h"
#include "PaletteItem.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class AppearanceSettings;
class ChatViewModel;

// The entries of the search palette for what is typed: "New chat" first, then the matching chats (title
// or any message), settings pages, at most six models and the themes, each group under its section title.
// The list follows the stores live while the palette is open. Up and Down move the highlight round the
// list, Return (or a click) acts on an entry: the palette is asked to close first, then the entry acts.
// Models and themes are switched here; a new chat, a chat and a settings page are handed to the window.
class SearchPaletteModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *viewModel READ viewModel WRITE setViewModel NOTIFY viewModelChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex WRITE setSelectedIndex NOTIFY selectedIndexChanged)
    Q_PROPERTY(int count READ count NOTIFY entriesChanged)
    // "No matches" shows under the list: a query is typed and only "New chat" is left.
    Q_PROPERTY(bool showsNoMatches READ showsNoMatches NOTIFY entriesChanged)

public:
    enum Role {
        ItemIdRole = Qt::UserRole + 1,
        KindRole, // "conversation", "openSettings", "switchModel", "setTheme", "newChat"
        IconRole,
        TitleRole,
        SubtitleRole,     // undefined when there is none
        SectionTitleRole, // the group's title on its first entry, empty on the others
    };

    explicit SearchPaletteModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QObject *viewModel() const;
    void setViewModel(QObject *viewModel);
    // The appearance settings whose theme is shown and set (the shared ones by default).
    void setAppearance(AppearanceSettings *appearance);

    const QString &searchText() const { return m_searchText; }
    void setSearchText(const QString &text);
    int selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(int index);
    int count() const { return int(m_items.size()); }
    bool showsNoMatches() const;
    const QList<PaletteItem> &items() const { return m_items; }

    Q_INVOKABLE void moveUp();
    Q_INVOKABLE void moveDown();
    // Acts on the highlighted entry; nothing when the highlight is outside the list.
    Q_INVOKABLE void activateSelection();
    Q_INVOKABLE void activate(int index);

signals:
    void viewModelChanged();
    void searchTextChanged();
    void selectedIndexChanged();
    void entriesChanged();
    void closeRequested();
    void newChatRequested();
    void conversationChosen(const QString &conversationId);
    // `pageId` is undefined for the General page.
    void settingsPageChosen(const QVariant &pageId);

private:
    void rebuild();
    void moveBy(int step);

    QPointer<ChatViewModel> m_viewModel;
    QPointer<AppearanceSettings> m_appearance;
    QString m_searchText;
    int m_selectedIndex = 0;
    QList<PaletteItem> m_items;
    QString m_query;
    ConversationSearch m_search;
};

#pragma once

#include "app/ModelSources.h"
#include "core/KeyedListModel.h"
#include "views/models/ModelPickerSections.h"

#include <QHash>
#include <QtQml/qqmlregistration.h>

class ChatViewModel;

// One row of the picker's list with everything it shows, so that a rebuild changes only the rows whose
// look changed.
struct ModelPickerRow {
    QString id; // unique in the list: the row's section and what it shows there
    int kind = 0; // a ModelPickerModel::RowKind
    APIModel model{};
    QString displayName{};
    bool isFavorite = false;
    bool isSelected = false;
    // Headers and notes of a provider group.
    QString groupKey{};
    QString settingsSelectionId{};
    QString title{};
    bool isEnabled = true;
    bool isCollapsed = false;
    QString brand{};
    QString customLogoSource{};
    QString text{}; // a note's text, the Tavo error's text

    bool operator==(const ModelPickerRow &) const = default;
};

// The model picker's popover as one list: section headers, model rows, notes and dividers in the order
// they are drawn, worked out afresh from the chat view model and the model preferences whenever one of
// them or the search text changes. Only the rows that differ change, so the list keeps its scroll position
// when a star or a group's fold is clicked. Also what the picker's button shows and the popover's body
// state.
class ModelPickerModel : public KeyedListModel<ModelPickerRow> {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(Body body READ body NOTIFY rowsRebuilt)
    Q_PROPERTY(QString loadError READ loadError NOTIFY rowsRebuilt)
    Q_PROPERTY(QString selectedDisplayName READ selectedDisplayName NOTIFY selectionChanged)
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedBrand READ selectedBrand NOTIFY selectionChanged)
    Q_PROPERTY(bool selectedRunsLocally READ selectedRunsLocally NOTIFY selectionChanged)
    Q_PROPERTY(bool isButtonEnabled READ isButtonEnabled NOTIFY selectionChanged)

public:
    enum class Body { Loading, Error, EmptyCatalog, List, NoMatch };
    Q_ENUM(Body)

    enum class RowKind { FavoritesHeader, LocalHeader, ProviderHeader, Model, Note, Divider, ImageHeader, TavoError };
    Q_ENUM(RowKind)

    enum Role {
        KindRole = Qt::UserRole + 1,
        ModelIdRole,
        DisplayNameRole,
        BrandRole, // the maker's brand, as its views name it
        SupportsVisionRole,
        IsProRole,
        IsFavoriteRole,
        IsSelectedRole,
        GroupKeyRole,
        SettingsSelectionIdRole,
        TitleRole,
        IsEnabledRole,
        IsCollapsedRole,
        CustomLogoSourceRole,
        TextRole, // a note's text, the Tavo error's text
    };

    // On the shared chat view model and stores (what QML creates).
    explicit ModelPickerModel(QObject *parent = nullptr);
    // On the given ones (tests).
    ModelPickerModel(ChatViewModel &chat, ModelSources sources, QObject *parent = nullptr);

    QHash<int, QByteArray> roleNames() const override;

    const QString &searchText() const { return m_searchText; }
    void setSearchText(const QString &text);
    Body body() const { return m_body; }
    QString loadError() const;
    QString selectedDisplayName() const;
    bool hasSelection() const;
    QString selectedBrand() const;
    bool selectedRunsLocally() const;
    bool isButtonEnabled() const;

    // The display name of a model: its nickname, else its non-empty name, else the catalogue's, else the id.
    QString displayName(const QString &modelId, const std::optional<QString> &apiName) const;

    // A row's action: selects the model (stored as the chat's choice) and asks the popover to close.
    Q_INVOKABLE void choose(const QString &modelId);
    Q_INVOKABLE void toggleFavorite(const QString &modelId);
    // `groupKey` is the text form of the group's provider key.
    Q_INVOKABLE void toggleCollapsed(const QString &groupKey);
    // Asks the popover to close, then for the settings page of that id.
    Q_INVOKABLE void openSettings(const QString &settingsSelectionId);
    // Fetches the model lists again.
    Q_INVOKABLE void retry();
    // The popover was shown: with nothing listed and nothing loading, the lists are fetched.
    Q_INVOKABLE void popoverShown();

signals:
    void searchTextChanged();
    void rowsRebuilt();
    void selectionChanged();
    void closeRequested();
    void openProviderSettings(const QString &settingsSelectionId);

protected:
    QVariant roleValue(const ModelPickerRow &row, int role) const override;

private:
    void connectSources();
    void rebuild();
    ModelPickerInputs inputs() const;
    ModelPickerRow modelRow(const QString &section, const APIModel &model) const;
    ModelPickerRow groupRow(RowKind kind, const ProviderGroup &group, const QString &text = {}) const;

    ChatViewModel &m_chat;
    ModelSources m_sources;
    QString m_searchText;
    Body m_body = Body::Loading;
    ModelPickerSections m_sections;
};

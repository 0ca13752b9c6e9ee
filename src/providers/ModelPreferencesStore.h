#pragma once

#include "providers/ModelProviderKey.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

class UserDefaults;

// The user's choices about models, kept across launches: nicknames, hidden models, favourites,
// providers switched off and provider groups collapsed in the model picker. Model ids compare exactly.
// Every change is made in memory (observers notified) and its key written before the call returns.
class ModelPreferencesStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantMap nicknames READ nicknameMap NOTIFY nicknamesChanged)
    Q_PROPERTY(QStringList hiddenModelIDs READ hiddenModelIDList NOTIFY hiddenModelIDsChanged)
    Q_PROPERTY(QStringList favoriteIDs READ favoriteIDList NOTIFY favoriteIDsChanged)
    Q_PROPERTY(QStringList disabledProviderIDs READ disabledProviderIDList NOTIFY disabledProviderIDsChanged)
    Q_PROPERTY(QStringList collapsedProviderGroupIDs READ collapsedProviderGroupIDList NOTIFY collapsedProviderGroupIDsChanged)

public:
    static inline const QString nicknamesKey = QStringLiteral("model_custom_nicknames");
    static inline const QString hiddenKey = QStringLiteral("model_hidden_ids");
    static inline const QString favoritesKey = QStringLiteral("model_favorites");
    static inline const QString disabledProvidersKey = QStringLiteral("model_disabled_providers");
    static inline const QString collapsedProviderGroupsKey = QStringLiteral("model_picker_collapsed_providers");

    // The one store of the process, on the shared settings domain; loads when first used.
    static ModelPreferencesStore &shared();

    // A store on `defaults`, loaded at once (tests open their own).
    explicit ModelPreferencesStore(UserDefaults &defaults, QObject *parent = nullptr);

    const QHash<QString, QString> &nicknames() const { return m_nicknames; }
    const QSet<QString> &hiddenModelIDs() const { return m_hiddenModelIDs; }
    const QSet<QString> &favoriteIDs() const { return m_favoriteIDs; }
    const QSet<QString> &disabledProviderIDs() const { return m_disabledProviderIDs; }
    const QSet<QString> &collapsedProviderGroupIDs() const { return m_collapsedProviderGroupIDs; }

    // The trimmed nickname, or nothing when there is none or it is blank.
    std::optional<QString> nickname(const QString &modelId) const;
    // A blank or absent nickname removes the model's nickname.
    void setNickname(const std::optional<QString> &nickname, const QString &modelId);
    // Hides the model and drops its favourite mark; restoring does not bring the mark back.
    void hideModel(const QString &modelId);
    void restoreModel(const QString &modelId);
    void toggleFavorite(const QString &modelId);
    void setProviderDisabled(const ModelProviderKey &provider, bool disabled);
    void toggleProviderGroupCollapsed(const ModelProviderKey &provider);

signals:
    void nicknamesChanged();
    void hiddenModelIDsChanged();
    void favoriteIDsChanged();
    void disabledProviderIDsChanged();
    void collapsedProviderGroupIDsChanged();

private:
    void load();
    void writeNicknames();
    // Assigns and notifies only on a real change; the key is written either way.
    void assignSet(QSet<QString> &field, QSet<QString> value, const QString &key, void (ModelPreferencesStore::*changed)());

    QVariantMap nicknameMap() const;
    QStringList hiddenModelIDList() const;
    QStringList favoriteIDList() const;
    QStringList disabledProviderIDList() const;
    QStringList collapsedProviderGroupIDList() const;

    UserDefaults &m_defaults;
    QHash<QString, QString> m_nicknames;
    QSet<QString> m_hiddenModelIDs;
    QSet<QString> m_favoriteIDs;
    QSet<QString> m_disabledProviderIDs;
    QSet<QString> m_collapsedProviderGroupIDs;
};

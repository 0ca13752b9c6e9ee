#pragma once

#include "core/APIModel.h"
#include "views/providers/APIKeyCardModel.h"
#include "views/providers/ProviderModelRowsModel.h"
#include "views/providers/ProviderSettingsServices.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The Tavo service page: the provider switch, the key card and the models card with its states, rows,
// restore menu, nicknames and removals. Follows the chat view model and the model preferences.
class TavoProviderSettingsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString baseURLText READ baseURLText CONSTANT)
    Q_PROPERTY(QString loadingText READ loadingText CONSTANT)
    Q_PROPERTY(bool providerEnabled READ providerEnabled NOTIFY providerEnabledChanged)
    Q_PROPERTY(QString switchToolTip READ switchToolTip NOTIFY providerEnabledChanged)
    Q_PROPERTY(BodyState bodyState READ bodyState NOTIFY bodyChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY bodyChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY bodyChanged)
    Q_PROPERTY(QStringList hiddenModelIDs READ hiddenModelIDs NOTIFY hiddenModelIDsChanged)
    Q_PROPERTY(ProviderModelRowsModel *models READ models CONSTANT)
    Q_PROPERTY(APIKeyCardModel *keyCard READ keyCard CONSTANT)

public:
    static inline const QString keyAccount = QStringLiteral("tavodevs-api-key");

    // What the models card shows, the first that applies.
    enum class BodyState { Loading, Error, List, Empty };
    Q_ENUM(BodyState)

    explicit TavoProviderSettingsModel(QObject *parent = nullptr);
    TavoProviderSettingsModel(ProviderSettingsServices services, QObject *parent = nullptr);

    // The models listed: text models (no type counts as text) not hidden, by id in the user's locale
    // ignoring case, equal ids in the service's order.
    static QList<APIModel> visibleModels(const QList<APIModel> &available, const QSet<QString> &hidden);

    QString baseURLText() const;
    QString loadingText() const;
    bool providerEnabled() const;
    QString switchToolTip() const;
    BodyState bodyState() const;
    bool isLoading() const;
    QString errorText() const;
    // The hidden ids for the restore menu, in the user's locale ignoring case.
    QStringList hiddenModelIDs() const;
    ProviderModelRowsModel *models() { return &m_rows; }
    APIKeyCardModel *keyCard() { return &m_keyCard; }

    // The page came on screen: loads the key field and fetches the list when it is empty and idle.
    Q_INVOKABLE void appear();
    // Refresh and Retry.
    Q_INVOKABLE void startFetch();
    Q_INVOKABLE void toggleProvider();
    Q_INVOKABLE void toggleFavorite(const QString &modelId);
    // The text the nickname sheet opens with: the nickname, else the default display name.
    Q_INVOKABLE QString nicknameDraft(const QString &modelId) const;
    // A blank draft removes the nickname.
    Q_INVOKABLE void saveNickname(const QString &modelId, const QString &draft);
    Q_INVOKABLE void hideModel(const QString &modelId);
    Q_INVOKABLE void restoreModel(const QString &modelId);
    Q_INVOKABLE static QString removalMessage(const QString &modelId);

signals:
    void providerEnabledChanged();
    void bodyChanged();
    void hiddenModelIDsChanged();

private:
    void refreshRows();
    std::optional<QString> apiName(const QString &modelId) const;

    ProviderSettingsServices m_services;
    ProviderModelRowsModel m_rows;
    APIKeyCardModel m_keyCard;
};

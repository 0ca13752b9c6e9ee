#pragma once

#include "providers/CustomProviderConfig.h"
#include "views/providers/APIKeyCardModel.h"
#include "views/providers/ProviderModelRowsModel.h"
#include "views/providers/ProviderSettingsServices.h"

#include <QCoroTask>
#include <QObject>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <optional>

// The detail page of one custom provider connection: header and logo, on/off switch, key card, the
// models card (refresh, favourites, nicknames, removals) and the removal of the connection. The
// connection is read from the store again whenever the store changes.
class CustomProviderDetailModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString connectionId READ connectionId WRITE setConnectionId NOTIFY configChanged)
    Q_PROPERTY(bool exists READ exists NOTIFY configChanged)
    Q_PROPERTY(QString title READ title NOTIFY configChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY configChanged)
    Q_PROPERTY(QString brand READ brand NOTIFY configChanged)
    Q_PROPERTY(QUrl customLogoUrl READ customLogoUrl NOTIFY configChanged)
    Q_PROPERTY(bool hasCustomLogo READ hasCustomLogo NOTIFY configChanged)
    Q_PROPERTY(QString keyPlaceholder READ keyPlaceholder NOTIFY configChanged)
    Q_PROPERTY(QString refreshToolTip READ refreshToolTip NOTIFY configChanged)
    Q_PROPERTY(QString fetchingText READ fetchingText NOTIFY configChanged)
    Q_PROPERTY(QString removeConnectionMessage READ removeConnectionMessage NOTIFY configChanged)
    Q_PROPERTY(bool providerEnabled READ providerEnabled NOTIFY providerEnabledChanged)
    Q_PROPERTY(QString switchToolTip READ switchToolTip NOTIFY providerEnabledChanged)
    Q_PROPERTY(bool isFetchingModels READ isFetchingModels NOTIFY fetchStateChanged)
    Q_PROPERTY(QString fetchError READ fetchErrorText NOTIFY fetchStateChanged)
    Q_PROPERTY(BodyState bodyState READ bodyState NOTIFY bodyStateChanged)
    Q_PROPERTY(ProviderModelRowsModel *models READ models CONSTANT)
    Q_PROPERTY(APIKeyCardModel *keyCard READ keyCard CONSTANT)

public:
    static inline const QString missingKeyText = QStringLiteral("No API key saved yet — add one above first.");
    static inline const QString noModelsText = QStringLiteral("No models were returned.");

    // What the models card shows, the first that applies.
    enum class BodyState { Fetching, Error, List, Empty };
    Q_ENUM(BodyState)

    explicit CustomProviderDetailModel(QObject *parent = nullptr);
    CustomProviderDetailModel(ProviderSettingsServices services, QObject *parent = nullptr);

    QString connectionId() const;
    void setConnectionId(const QString &id);
    bool exists() const { return m_config.has_value(); }
    const std::optional<CustomProviderConfig> &config() const { return m_config; }

    QString title() const;
    QString subtitle() const;
    QString brand() const;
    QUrl customLogoUrl() const;
    bool hasCustomLogo() const;
    QString keyPlaceholder() const;
    QString refreshToolTip() const;
    QString fetchingText() const;
    QString removeConnectionMessage() const;
    bool providerEnabled() const;
    QString switchToolTip() const;
    bool isFetchingModels() const { return m_isFetchingModels; }
    const std::optional<QString> &fetchError() const { return m_fetchError; }
    QString fetchErrorText() const { return m_fetchError.value_or(QString()); }
    BodyState bodyState() const;
    ProviderModelRowsModel *models() { return &m_rows; }
    APIKeyCardModel *keyCard() { return &m_keyCard; }

    // The page came on screen: the key field shows the stored key.
    Q_INVOKABLE void appear();
    Q_INVOKABLE void toggleProvider();
    // Refresh and Retry: fetches with the stored key and replaces the stored list with the sorted ids.
    Q_INVOKABLE void refreshModels();
    // Takes every stored entry equal to the id after trimming out of the list.
    Q_INVOKABLE void removeModelId(const QString &modelId);
    Q_INVOKABLE void toggleFavorite(const QString &modelId);
    Q_INVOKABLE QString nicknameDraft(const QString &modelId) const;
    Q_INVOKABLE void saveNickname(const QString &modelId, const QString &draft);
    Q_INVOKABLE static QString modelRemovalMessage(const QString &modelId);
    // Makes the picked image file the connection's logo; a file that is no image changes nothing.
    Q_INVOKABLE void pickLogo(const QUrl &file);
    QCoro::Task<void> setLogoFrom(QString path);
    Q_INVOKABLE void resetLogo();
    Q_INVOKABLE void removeConnection();

signals:
    void configChanged();
    void providerEnabledChanged();
    void fetchStateChanged();
    void bodyStateChanged();

private:
    QCoro::Task<void> fetchAndStore(CustomProviderConfig config, QString key);
    void reload();
    void refreshRows();
    void setFetchState(bool fetching, const std::optional<QString> &error);
    QString keyAccount() const;

    ProviderSettingsServices m_services;
    QUuid m_id;
    std::optional<CustomProviderConfig> m_config;
    bool m_isFetchingModels = false;
    std::optional<QString> m_fetchError;
    ProviderModelRowsModel m_rows;
    APIKeyCardModel m_keyCard;
};

#pragma once

#include "core/CancellationToken.h"
#include "providers/APIRequestFormat.h"
#include "providers/CustomProviderConfig.h"
#include "providers/ProviderBrand.h"
#include "views/providers/ProviderSettingsServices.h"

#include <QCoroTask>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>

// The editor sheet of a custom provider connection, new or existing: its fields, the model list fetched
// 0.7 s after the last qualifying edit, the fetch status line and the save. Automatic and manual fetches
// share one generation count, so only the answer of the newest request is applied, whichever kind it
// was. Brands and formats reach QML as their stored raw values.
class CustomProviderEditorModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Set once, before anything else, to edit that stored connection; left empty for a new one.
    Q_PROPERTY(QString existingId READ existingId WRITE setExistingId NOTIFY existingChanged)
    Q_PROPERTY(bool isEditing READ isEditing NOTIFY existingChanged)
    Q_PROPERTY(QStringList sortedBrands READ sortedBrands NOTIFY existingChanged)
    Q_PROPERTY(QString brand READ brandRawValue NOTIFY brandChanged)
    Q_PROPERTY(QString customName READ customName WRITE setCustomName NOTIFY customNameChanged)
    // The advanced field writes here directly; the main "Server address" field calls editMainBaseURL.
    Q_PROPERTY(QString baseURL READ baseURL WRITE setBaseURL NOTIFY baseURLChanged)
    Q_PROPERTY(QString format READ formatRawValue WRITE setFormatRawValue NOTIFY formatChanged)
    Q_PROPERTY(QString modelIDsText READ modelIDsText WRITE setModelIDsText NOTIFY modelIDsTextChanged)
    Q_PROPERTY(QString apiKey READ apiKey WRITE setApiKey NOTIFY apiKeyChanged)
    Q_PROPERTY(QVariant errorMessage READ errorMessageForView NOTIFY errorMessageChanged)
    Q_PROPERTY(FetchStatus fetchStatus READ fetchStatus NOTIFY fetchStatusChanged)
    Q_PROPERTY(bool canSave READ canSave NOTIFY canSaveChanged)
    Q_PROPERTY(bool canFetch READ canFetch NOTIFY canFetchChanged)

    // Texts of the layout, following the brand and state.
    Q_PROPERTY(QString title READ title NOTIFY existingChanged)
    Q_PROPERTY(QString companyName READ companyName NOTIFY brandChanged)
    Q_PROPERTY(bool hasKnownBaseURL READ hasKnownBaseURL NOTIFY brandChanged)
    Q_PROPERTY(QString connectionNote READ connectionNote NOTIFY brandChanged)
    Q_PROPERTY(QString nameCaption READ nameCaption NOTIFY brandChanged)
    Q_PROPERTY(QString keyPlaceholder READ keyPlaceholder NOTIFY brandChanged)
    Q_PROPERTY(QString keyCaption READ keyCaption NOTIFY brandChanged)
    Q_PROPERTY(QString modelPlaceholder READ modelPlaceholder NOTIFY brandChanged)
    Q_PROPERTY(QString modelsCaption READ modelsCaption NOTIFY brandChanged)
    Q_PROPERTY(QString serverAddressCaption READ serverAddressCaption NOTIFY brandChanged)
    Q_PROPERTY(QString advancedHint READ advancedHint NOTIFY brandChanged)
    Q_PROPERTY(QString baseURLPlaceholder READ baseURLPlaceholder CONSTANT)
    Q_PROPERTY(QString statusText READ statusText NOTIFY statusTextChanged)
    // [{format, text}] for the request format picker, the recommended row marked.
    Q_PROPERTY(QVariantList formatRows READ formatRows NOTIFY brandChanged)
    Q_PROPERTY(QString formatDescription READ formatDescription NOTIFY formatChanged)

public:
    static constexpr std::chrono::milliseconds fetchDelay{700};
    static inline const QString sampleBaseURL = QStringLiteral("https://api.example.com/v1");

    enum class FetchStatus { Idle, Fetching, Succeeded, Failed };
    Q_ENUM(FetchStatus)

    explicit CustomProviderEditorModel(QObject *parent = nullptr);
    CustomProviderEditorModel(ProviderSettingsServices services, QObject *parent = nullptr);

    // The starting state for editing `existing` (its key is never loaded).
    void startEditing(const CustomProviderConfig &existing);

    static APIRequestFormat recommendedFormat(ProviderBrand brand);
    // The fourteen brands the editor always offers, in list order.
    static const QList<ProviderBrand> &fixedBrands();
    // The ids in a model list text: split at commas and line feeds, each trimmed, blanks dropped.
    static QStringList parsedModelIDs(const QString &text);

    QString existingId() const;
    void setExistingId(const QString &id);
    bool isEditing() const { return m_existing.has_value(); }
    QList<ProviderBrand> sortedBrandList() const;
    QStringList sortedBrands() const;
    ProviderBrand brand() const { return m_brand; }
    QString brandRawValue() const { return rawValue(m_brand); }
    const QString &customName() const { return m_customName; }
    void setCustomName(const QString &name);
    const QString &baseURL() const { return m_baseURL; }
    void setBaseURL(const QString &address);
    APIRequestFormat format() const { return m_format; }
    QString formatRawValue() const { return rawValue(m_format); }
    void setFormat(APIRequestFormat format);
    void setFormatRawValue(const QString &value);
    const QString &modelIDsText() const { return m_modelIDsText; }
    void setModelIDsText(const QString &text);
    const QString &apiKey() const { return m_apiKey; }
    // Every change schedules a fetch.
    void setApiKey(const QString &key);
    const std::optional<QString> &errorMessage() const { return m_errorMessage; }
    FetchStatus fetchStatus() const { return m_status; }
    // The count of a success, the message of a failure.
    int fetchedCount() const { return m_fetchedCount; }
    const QString &failureMessage() const { return m_failureMessage; }
    bool canSave() const;
    bool canFetch() const;

    QString title() const;
    QString companyName() const;
    bool hasKnownBaseURL() const;
    QString connectionNote() const;
    QString nameCaption() const;
    QString keyPlaceholder() const;
    QString keyCaption() const;
    QString modelPlaceholder() const;
    QString modelsCaption() const;
    QString serverAddressCaption() const;
    QString advancedHint() const;
    QString baseURLPlaceholder() const { return sampleBaseURL; }
    QString statusText() const;
    QVariantList formatRows() const;
    QString formatDescription() const;

    // The brand dropdown picked a brand (picking the current one changes nothing).
    Q_INVOKABLE void chooseBrand(const QString &brandRawValue);
    void chooseBrand(ProviderBrand brand);
    // An edit of the main "Server address" field: sets the address and schedules a fetch.
    Q_INVOKABLE void editMainBaseURL(const QString &address);
    // The Fetch button: fetches at once with the values as they are.
    Q_INVOKABLE void fetchNow();
    // Stores the connection and its key; false (with errorMessage set) when that fails.
    Q_INVOKABLE bool save();

signals:
    void existingChanged();
    void brandChanged();
    void customNameChanged();
    void baseURLChanged();
    void formatChanged();
    void modelIDsTextChanged();
    void apiKeyChanged();
    void errorMessageChanged();
    void fetchStatusChanged();
    void statusTextChanged();
    void canSaveChanged();
    void canFetchChanged();

private:
    void scheduleAutoFetch();
    void cancelAutoFetch();
    QCoro::Task<void> runFetch(QString address, APIRequestFormat format, QString key, CancellationToken cancel);
    void setStatus(FetchStatus status, int count = 0, const QString &failure = QString());
    void setBrand(ProviderBrand brand);
    QVariant errorMessageForView() const;

    ProviderSettingsServices m_services;
    std::optional<CustomProviderConfig> m_existing;
    // The identity of the connection this sheet adds, made at the first press of Save and kept for any later
    // one, so one sheet never makes two connections.
    std::optional<CustomProviderConfig> m_added;
    ProviderBrand m_brand = ProviderBrand::openAI;
    QString m_customName;
    QString m_baseURL;
    APIRequestFormat m_format = APIRequestFormat::openAICompatible;
    QString m_modelIDsText;
    QString m_apiKey;
    std::optional<QString> m_errorMessage;
    FetchStatus m_status = FetchStatus::Idle;
    int m_fetchedCount = 0;
    QString m_failureMessage;

    // The pending or running automatic fetch; cancelling it drops its outcome.
    CancellationToken m_autoFetch;
    // Counts the requests started; an answer is applied only when no newer request started since.
    quint64 m_fetchGeneration = 0;
};

/*
 * Holds the form of one connection as plain members, each with a setter that signals only real
 * changes. Edits of the key, the main address or the brand lead to scheduleAutoFetch, which waits
 * for a pause and then calls runFetch; fetchNow goes there directly. An answer is written into the
 * model list text, the same text the user can edit, and save parses it again to build the record.
 * Cancellation tokens drop outdated automatic fetches, and the generation count drops any answer
 * that a newer request has overtaken.
 */
#include "views/providers/CustomProviderEditorModel.h"

#include "app/ChatViewModel.h"
#include "core/JsonFields.h"
#include "core/LocalizedOrder.h"
#include "providers/CustomProviderAPIService.h"
#include "providers/CustomProviderStore.h"
#include "providers/KnownProviderDefaults.h"
#include "providers/TypewriterClock.h"

#include <QPointer>
#include <algorithm>
#include <exception>

CustomProviderEditorModel::CustomProviderEditorModel(QObject *parent)
    : CustomProviderEditorModel(ProviderSettingsServices::shared(), parent)
{
}

CustomProviderEditorModel::CustomProviderEditorModel(ProviderSettingsServices services, QObject *parent)
    : QObject(parent), m_services(services)
{
    // The address and format start from the defaults of the initial brand, the same values that
    // chooseBrand would fill in.
    m_baseURL = KnownProviderDefaults::baseURL(m_brand).value_or(QString());
    m_format = recommendedFormat(m_brand);
    // These are the four inputs of canSave. A new condition there needs its signal in this list,
    // or the Save button goes stale.
    for (auto changed : {&CustomProviderEditorModel::existingChanged, &CustomProviderEditorModel::baseURLChanged,
                         &CustomProviderEditorModel::modelIDsTextChanged, &CustomProviderEditorModel::apiKeyChanged})
        connect(this, changed, this, &CustomProviderEditorModel::canSaveChanged);
    connect(this, &CustomProviderEditorModel::apiKeyChanged, this, &CustomProviderEditorModel::canFetchChanged);
    connect(this, &CustomProviderEditorModel::fetchStatusChanged, this, &CustomProviderEditorModel::canFetchChanged);
    connect(this, &CustomProviderEditorModel::fetchStatusChanged, this, &CustomProviderEditorModel::statusTextChanged);
    connect(this, &CustomProviderEditorModel::brandChanged, this, &CustomProviderEditorModel::statusTextChanged);
}

void CustomProviderEditorModel::startEditing(const CustomProviderConfig &existing)
{
    // The members are set directly and the signals sent afterwards, so no listener sees a
    // half-filled form. Going round setApiKey and chooseBrand also means that opening the editor
    // starts no fetch.
    m_existing = existing;
    m_brand = existing.brand;
    m_customName = existing.customName.value_or(QString());
    m_baseURL = existing.baseURL;
    m_format = existing.format;
    m_modelIDsText = existing.modelIDs.join(u'\n');
    emit existingChanged();
    emit brandChanged();
    emit customNameChanged();
    emit baseURLChanged();
    emit formatChanged();
    emit modelIDsTextChanged();
}

QString CustomProviderEditorModel::existingId() const
{
    return m_existing ? JsonFields::uuidText(m_existing->id) : QString();
}

void CustomProviderEditorModel::setExistingId(const QString &id)
{
    const QUuid uuid = QUuid::fromString(id);
    // An id that is not in the store changes nothing, and the editor stays set up for a new
    // connection.
    for (const CustomProviderConfig &config : m_services.providers.configs())
        if (config.id == uuid) {
            startEditing(config);
            return;
        }
}

APIRequestFormat CustomProviderEditorModel::recommendedFormat(ProviderBrand brand)
{
    switch (brand) {
    case ProviderBrand::anthropic:
        return APIRequestFormat::anthropicMessages;
    case ProviderBrand::google:
        return APIRequestFormat::googleGemini;
    default:
        return APIRequestFormat::openAICompatible;
    }
}

const QList<ProviderBrand> &CustomProviderEditorModel::fixedBrands()
{
    static const QList<ProviderBrand> brands = {
        ProviderBrand::openAI,     ProviderBrand::anthropic, ProviderBrand::google,   ProviderBrand::mistral,
        ProviderBrand::deepSeek,   ProviderBrand::xAI,       ProviderBrand::groq,     ProviderBrand::openRouter,
        ProviderBrand::together,   ProviderBrand::fireworks, ProviderBrand::cerebras, ProviderBrand::perplexity,
        ProviderBrand::cohere,     ProviderBrand::nvidia,
    };
    return brands;
}

QStringList CustomProviderEditorModel::parsedModelIDs(const QString &text)
{
    QStringList ids;
    // Splits at commas first and at line feeds within each piece, so "a, b" followed by a blank
    // line and "c" gives a, b, c. Trimming also removes the carriage return of Windows line ends.
    // Duplicates are kept.
    for (QStringView piece : QStringView(text).tokenize(u',')) {
        for (QStringView line : piece.tokenize(u'\n')) {
            const QStringView id = line.trimmed();
            if (!id.isEmpty())
                ids.append(id.toString());
        }
    }
    return ids;
}

QList<ProviderBrand> CustomProviderEditorModel::sortedBrandList() const
{
    QList<ProviderBrand> brands = fixedBrands();
    // A connection whose brand is not among the fixed ones still needs that brand in the dropdown,
    // so it is added for this editor only.
    if (m_existing && !brands.contains(m_existing->brand))
        brands.append(m_existing->brand);
    const QCollator collator = localizedCaseInsensitiveCollator();
    // The leading :: is needed because the member companyName() would otherwise hide the free
    // function. Brands that compare equal keep their list order.
    std::stable_sort(brands.begin(), brands.end(), [&](ProviderBrand a, ProviderBrand b) {
        return collator.compare(::companyName(a), ::companyName(b)) < 0;
    });
    return brands;
}

QStringList CustomProviderEditorModel::sortedBrands() const
{
    QStringList values;
    for (ProviderBrand brand : sortedBrandList())
        values.append(rawValue(brand));
    return values;
}

void CustomProviderEditorModel::setCustomName(const QString &name)
{
    if (name == m_customName)
        return;
    m_customName = name;
    emit customNameChanged();
}

void CustomProviderEditorModel::setBaseURL(const QString &address)
{
    if (address == m_baseURL)
        return;
    m_baseURL = address;
    emit baseURLChanged();
}

void CustomProviderEditorModel::setFormat(APIRequestFormat format)
{
    if (format == m_format)
        return;
    m_format = format;
    emit formatChanged();
}

void CustomProviderEditorModel::setFormatRawValue(const QString &value)
{
    // A raw value that names no format leaves the current one in place.
    if (const std::optional<APIRequestFormat> format = apiRequestFormatFromRawValue(value))
        setFormat(*format);
}

void CustomProviderEditorModel::setModelIDsText(const QString &text)
{
    if (text == m_modelIDsText)
        return;
    m_modelIDsText = text;
    emit modelIDsTextChanged();
}

void CustomProviderEditorModel::setApiKey(const QString &key)
{
    if (key == m_apiKey)
        return;
    m_apiKey = key;
    emit apiKeyChanged();
    scheduleAutoFetch();
}

bool CustomProviderEditorModel::canSave() const
{
    // A new connection needs a key, but an existing one may leave the field blank, since its
    // stored key is not loaded into the form.
    return !m_baseURL.trimmed().isEmpty() && !parsedModelIDs(m_modelIDsText).isEmpty()
        && (m_existing || !m_apiKey.trimmed().isEmpty());
}

bool CustomProviderEditorModel::canFetch() const
{
    return m_status != FetchStatus::Fetching && !m_apiKey.trimmed().isEmpty();
}

void CustomProviderEditorModel::setBrand(ProviderBrand brand)
{
    if (brand == m_brand)
        return;
    m_brand = brand;
    emit brandChanged();
}

void CustomProviderEditorModel::chooseBrand(const QString &brandRawValue)
{
    if (const std::optional<ProviderBrand> brand = providerBrandFromRawValue(brandRawValue))
        chooseBrand(*brand);
}

void CustomProviderEditorModel::chooseBrand(ProviderBrand brand)
{
    if (brand == m_brand)
        return;
    setBrand(brand);
    const QString current = m_baseURL.trimmed();
    // The address follows the brand only while it is blank or one of the known defaults; an
    // address the user typed stays. A brand without a default clears the field.
    if (current.isEmpty() || KnownProviderDefaults::allKnownBaseURLs().contains(current))
        setBaseURL(KnownProviderDefaults::baseURL(brand).value_or(QString()));
    setFormat(recommendedFormat(brand));
    // Comes last because scheduling captures the address and format as they are now; called
    // earlier, it would fetch with those of the previous brand.
    scheduleAutoFetch();
}

void CustomProviderEditorModel::editMainBaseURL(const QString &address)
{
    if (address == m_baseURL)
        return;
    setBaseURL(address);
    scheduleAutoFetch();
}

void CustomProviderEditorModel::cancelAutoFetch()
{
    m_autoFetch.cancel();
}

void CustomProviderEditorModel::scheduleAutoFetch()
{
    // Cancelling comes before the check for blanks, so that clearing the key also stops a fetch
    // that is still waiting.
    cancelAutoFetch();
    const QString key = m_apiKey.trimmed();
    const QString address = m_baseURL.trimmed();
    if (key.isEmpty() || address.isEmpty()) {
        // A cancelled fetch no longer reports its outcome, so the status has to be reset here or
        // it could stay at Fetching.
        setStatus(FetchStatus::Idle);
        return;
    }
    // Each request needs a fresh token because the old one has just been cancelled. The callback
    // keeps its own copy, as m_autoFetch may hold a later request's token by the time it runs.
    m_autoFetch = CancellationToken();
    const CancellationToken cancel = m_autoFetch;
    const APIRequestFormat format = m_format;
    // With edits at 0 ms and 300 ms, the first callback finds its token cancelled at 700 ms and
    // only the second fetches, at 1000 ms. The address, format and key are those of the moment of
    // scheduling.
    m_services.clock.callAfter(fetchDelay, this, [this, address, format, key, cancel] {
        if (!cancel.isCancelled())
            runFetch(address, format, key, cancel);
    });
}

void CustomProviderEditorModel::fetchNow()
{
    // A waiting automatic fetch would otherwise start after this one and, having the higher
    // generation, discard its answer.
    cancelAutoFetch();
    const QString key = m_apiKey.trimmed();
    const QString address = m_baseURL.trimmed();
    if (key.isEmpty() || address.isEmpty())
        return;
    // Nothing else holds this token, so a manual fetch is dropped only by a newer generation or
    // the end of the editor.
    runFetch(address, m_format, key, CancellationToken());
}

QCoro::Task<void> CustomProviderEditorModel::runFetch(QString address, APIRequestFormat format, QString key,
                                                      CancellationToken cancel)
{
    QPointer<CustomProviderEditorModel> self(this);
    const quint64 generation = ++m_fetchGeneration;
    setStatus(FetchStatus::Fetching);
    QStringList ids;
    std::optional<QString> failure;
    try {
        ids = co_await CustomProviderAPIService::fetchAvailableModels(address, format, key, cancel);
    } catch (const std::exception &error) {
        failure = QStringLiteral("Couldn't fetch models automatically — ") + QString::fromUtf8(error.what());
    }
    // self has to be tested first, since m_fetchGeneration is a member of an editor that may be
    // gone. If request 2 starts while 1 is waiting, request 1 finds 2 in the counter and leaves
    // without touching the status, which now belongs to request 2.
    if (!self || cancel.isCancelled() || generation != m_fetchGeneration)
        co_return;
    if (failure) {
        setStatus(FetchStatus::Failed, 0, *failure);
    } else if (ids.isEmpty()) {
        setStatus(FetchStatus::Failed, 0, QStringLiteral("No models were returned — add them manually below."));
    } else {
        const int count = int(ids.size());
        std::sort(ids.begin(), ids.end()); // code-point order: upper case before lower case
        // Replaces the whole text, including ids typed by hand; a failed or empty fetch leaves it
        // alone. setModelIDsText schedules nothing, so this cannot set off another fetch.
        setModelIDsText(ids.join(u'\n'));
        setStatus(FetchStatus::Succeeded, count);
    }
}

void CustomProviderEditorModel::setStatus(FetchStatus status, int count, const QString &failure)
{
    // The message is compared as well, so a second failure with a different reason still reaches
    // the view.
    if (status == m_status && count == m_fetchedCount && failure == m_failureMessage)
        return;
    m_status = status;
    m_fetchedCount = count;
    m_failureMessage = failure;
    emit fetchStatusChanged();
}

bool CustomProviderEditorModel::save()
{
    // Only the id and creation time are fixed here; the form fields are read anew at each press,
    // so a retry after an error stores the corrected values under the same id.
    if (!m_existing && !m_added) {
        m_added = CustomProviderConfig{};
        m_added->id = QUuid::createUuid();
        m_added->createdAt = QDateTime::currentDateTimeUtc();
    }
    // Starting from the existing record keeps what the form does not edit, such as the id, the
    // creation time and the logo file name.
    CustomProviderConfig config = m_existing ? *m_existing : *m_added;
    config.brand = m_brand;
    const QString name = m_customName.trimmed();
    // A name of nothing but blanks is stored as no name at all.
    config.customName = name.isEmpty() ? std::nullopt : std::optional(name);
    config.baseURL = m_baseURL.trimmed();
    config.format = m_format;
    config.modelIDs = parsedModelIDs(m_modelIDsText);
    try {
        m_services.chat.saveCustomProvider(config, m_apiKey);
    } catch (const std::exception &error) {
        m_errorMessage = QString::fromUtf8(error.what());
        emit errorMessageChanged();
        return false;
    }
    return true;
}

QVariant CustomProviderEditorModel::errorMessageForView() const
{
    // An invalid QVariant arrives in QML as undefined, which lets the view tell "no error" from an
    // error with an empty text.
    return m_errorMessage ? QVariant(*m_errorMessage) : QVariant();
}

/*
 * Holds the form for one image connection and turns it into an ImageProviderConfig for the store.
 * setExistingId() copies a stored connection into the fields, the setters report real changes
 * through assign(), and the chosen format decides the labels, notes and placeholders. save()
 * writes the trimmed fields over either the stored configuration or a newly made identity.
 * canSave() trims and splits in the same way but isn't consulted by save(), so the caller has to
 * check it first.
 */
#include "views/images/ImageProviderEditorModel.h"

#include "core/JsonFields.h"
#include "core/PlatformTerms.h"
#include "images/ImageProviderStore.h"
#include "platform/CredentialStore.h"
#include "views/images/ImageProviderPages.h"

#include <QRegularExpression>

namespace {

// Separator_Space also covers spaces such as the no-break space, but not line feeds or carriage
// returns, which QString::trimmed() would strip.
bool isSpaceOrTab(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

} // namespace

// The store is bound by reference here, so a later ImageProviderPages::setStore() doesn't move a
// model that already exists.
ImageProviderEditorModel::ImageProviderEditorModel(QObject *parent)
    : ImageProviderEditorModel(ImageProviderPages::store(), parent)
{
}

ImageProviderEditorModel::ImageProviderEditorModel(ImageProviderStore &store, QObject *parent)
    : QObject(parent), m_store(store)
{
}

// Two positions close in from the ends; " a b " gives start 1 and end 4, so "a b" with its inner
// space kept. The second loop stops at start, which makes a text of spaces alone come out empty.
QString ImageProviderEditorModel::trimmedOfSpaces(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isSpaceOrTab(text.at(start)))
        ++start;
    while (end > start && isSpaceOrTab(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

QStringList ImageProviderEditorModel::modelIDs(const QString &text)
{
    QStringList ids;
    // For example "a, b,,\nc" splits into "a", " b", two empty pieces and "c", and yields a, b, c.
    for (const QString &piece : text.split(QRegularExpression(QStringLiteral("[,\n]")))) {
        const QString trimmed = trimmedOfSpaces(piece);
        if (!trimmed.isEmpty())
            ids.append(trimmed);
    }
    return ids;
}

QString ImageProviderEditorModel::existingId() const
{
    return m_existing ? JsonFields::uuidText(m_existing->id) : QString();
}

void ImageProviderEditorModel::setExistingId(const QString &id)
{
    if (id == existingId())
        return;
    // An id that matches no stored connection leaves this empty, which puts the form in add mode.
    // A match is held as a copy, so edits reach the store only through save().
    m_existing.reset();
    for (const ImageProviderConfig &config : m_store.configs())
        if (JsonFields::uuidText(config.id) == id)
            m_existing = config;
    if (m_existing) {
        // The fields show the connection; the key field stays empty whatever is stored.
        m_displayName = m_existing->displayName;
        m_baseURL = m_existing->baseURL;
        m_format = m_existing->format;
        // modelIDs() splits this text again on save, so an id that itself held a comma would come
        // back as two.
        m_modelIDsText = m_existing->modelIDs.join(QStringLiteral(", "));
        m_keySaved = m_store.hasKey(m_existing->id);
    }
    // The members above are set directly rather than through assign(), so one fieldsChanged covers
    // them all; existingChanged covers the title and the saved-key state.
    emit existingChanged();
    emit fieldsChanged();
}

void ImageProviderEditorModel::setDisplayName(const QString &text)
{
    assign(m_displayName, text);
}

void ImageProviderEditorModel::setBaseURL(const QString &text)
{
    assign(m_baseURL, text);
}

void ImageProviderEditorModel::setFormatRawValue(const QString &value)
{
    // An unknown raw value is ignored and the current format stays.
    if (const auto format = imageWireFormatFromRawValue(value))
        assign(m_format, *format);
}

void ImageProviderEditorModel::setModelIDsText(const QString &text)
{
    assign(m_modelIDsText, text);
}

void ImageProviderEditorModel::setApiKeyInput(const QString &text)
{
    assign(m_apiKeyInput, text);
}

bool ImageProviderEditorModel::canSave() const
{
    // The key isn't among the required fields, whatever the format.
    return !trimmedOfSpaces(m_displayName).isEmpty() && !trimmedOfSpaces(m_baseURL).isEmpty()
        && !modelIDs(m_modelIDsText).isEmpty();
}

QString ImageProviderEditorModel::title() const
{
    return isEditing() ? QStringLiteral("Edit Image Connection") : QStringLiteral("Add Image Connection");
}

QString ImageProviderEditorModel::saveTitle() const
{
    return isEditing() ? QStringLiteral("Save") : QStringLiteral("Add");
}

QVariantList ImageProviderEditorModel::formatRows()
{
    QVariantList rows;
    for (const ImageWireFormat format : allImageWireFormats())
        rows.append(QVariantMap{{QStringLiteral("format"), rawValue(format)}, {QStringLiteral("text"), displayLabel(format)}});
    return rows;
}

QString ImageProviderEditorModel::formatNote() const
{
    if (m_format == ImageWireFormat::openAICompatible)
        return QStringLiteral("A real cloud image API — OpenAI's DALL-E/gpt-image, or another provider speaking the same "
                              "/images/generations shape.");
    return PlatformTerms::localized(
        QStringLiteral("A Stable Diffusion server already running on this Mac — Automatic1111's WebUI, DrawThings (with "
                       "its API server turned on), or ComfyUI in Automatic1111-compatible mode. Point this at its "
                       "address, usually http://127.0.0.1:7860."));
}

QString ImageProviderEditorModel::namePlaceholder() const
{
    return m_format == ImageWireFormat::openAICompatible ? QStringLiteral("My OpenAI Key")
                                                         : QStringLiteral("My Stable Diffusion Server");
}

QString ImageProviderEditorModel::baseURLPlaceholder() const
{
    return m_format == ImageWireFormat::openAICompatible ? QStringLiteral("https://api.openai.com/v1")
                                                         : QStringLiteral("http://127.0.0.1:7860");
}

QString ImageProviderEditorModel::modelLabel() const
{
    return m_format == ImageWireFormat::openAICompatible ? QStringLiteral("Model IDs (comma-separated)")
                                                         : QStringLiteral("Model label");
}

QString ImageProviderEditorModel::modelPlaceholder() const
{
    return m_format == ImageWireFormat::openAICompatible ? QStringLiteral("dall-e-3, gpt-image-1")
                                                         : QStringLiteral("Whatever's loaded, e.g. SDXL");
}

QString ImageProviderEditorModel::modelNote() const
{
    if (m_format == ImageWireFormat::openAICompatible)
        return {};
    return QStringLiteral("There's no per-request model switch on these tools — this is just a label so it has an entry "
                          "in the model picker. Whatever's currently loaded in the server is what actually generates.");
}

bool ImageProviderEditorModel::save()
{
    // Only the first press in add mode gets here. After a failed save, the next press finds
    // m_added set and reuses its id and creation time.
    if (!m_existing && !m_added) {
        m_added = ImageProviderConfig{};
        m_added->id = QUuid::createUuid();
        m_added->createdAt = QDateTime::currentDateTimeUtc();
    }
    // Starting from the whole stored configuration carries over what the form doesn't edit, such
    // as the id and creation time.
    ImageProviderConfig config = m_existing ? *m_existing : *m_added;
    config.displayName = trimmedOfSpaces(m_displayName);
    config.baseURL = trimmedOfSpaces(m_baseURL);
    config.format = m_format;
    config.modelIDs = modelIDs(m_modelIDsText);
    try {
        // The key goes along even when the field is empty, which is the usual case when editing,
        // since setExistingId() never fills it.
        m_store.save(config, m_apiKeyInput);
    } catch (const CredentialStoreError &error) {
        m_saveError = error.text();
        emit saveErrorChanged();
        return false;
    }
    return true;
}

void ImageProviderEditorModel::remove()
{
    // Does nothing in add mode, even after a successful save(), because that identity is in
    // m_added.
    if (m_existing)
        m_store.remove(m_existing->id);
}

QVariant ImageProviderEditorModel::saveErrorForView() const
{
    // An invalid QVariant reaches QML as undefined, so a view can tell no error from an empty
    // text.
    return m_saveError ? QVariant(*m_saveError) : QVariant();
}

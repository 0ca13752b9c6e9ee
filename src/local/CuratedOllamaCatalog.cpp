/*
 * Reads the shipped catalogue of Ollama models from JSON and refuses it whole when an entry is
 * malformed. load first decodes the structure into models without brands, keeping each brand text
 * aside, then resolves those texts in a second pass. Its failures leave through fail as a Defect,
 * and loadOrFail turns that into the end of the program.
 */
#include "local/CuratedOllamaCatalog.h"

#include "core/JsonFields.h"
#include "core/ResourceBundle.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString fileName = QStringLiteral("CuratedOllamaModels.json");

[[noreturn]] void fail(const QString &message)
{
    throw CuratedOllamaCatalog::Defect(message.toStdString());
}

CuratedOllamaModel modelFrom(const QJsonObject &entry)
{
    using namespace JsonFields;
    // The brand stays empty here; load fills it in once all entries have decoded.
    return CuratedOllamaModel{
        .name = requiredString(entry, "name"),
        .blurb = requiredString(entry, "blurb"),
        .approxSize = requiredString(entry, "approxSize"),
        .sizeBytes = requiredInt64(entry, "sizeBytes"),
        .brand = std::nullopt,
        .category = requiredString(entry, "category"),
    };
}

// The brand an entry names, checked after the whole file has decoded.
std::optional<ProviderBrand> brandOf(const std::optional<QString> &text, const QString &name)
{
    // An entry may leave its brand out; only an unknown one is a defect.
    if (!text)
        return std::nullopt;
    if (const auto brand = providerBrandFromRawValue(*text))
        return brand;
    // The three-argument arg() replaces all markers in one pass, so a "%1" inside a name stays as
    // it is.
    fail(QStringLiteral("%1: \"%2\" references brand \"%3\", which isn't a real ProviderBrand case. Fix the JSON "
                        "entry, or add `case %3` to ProviderBrand in ModelCatalog if it's a real new company.")
             .arg(fileName, name, *text));
}

} // namespace

CuratedCatalog CuratedOllamaCatalog::load(const QString &path)
{
    // Tested apart from open() so that a missing file gets its own message.
    if (!QFileInfo::exists(path))
        fail(fileName + QStringLiteral(" is missing from the app bundle — the curated Ollama model list can't load."));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("Could not read %1: %2").arg(fileName, file.errorString()));
    const QByteArray bytes = file.readAll();

    CuratedCatalog catalog;
    // Runs parallel to catalog.models: both lists grow by one per entry, so index i means the same
    // model in both.
    QList<std::optional<QString>> brandTexts;
    try {
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
        if (error.error != QJsonParseError::NoError)
            throw DecodeError(QStringLiteral("(document)"), error.errorString());
        if (!document.isObject())
            throw DecodeError(QStringLiteral("(document)"), QStringLiteral("is not an object"));
        const QJsonObject top = document.object();
        catalog.categoryOrder = JsonFields::requiredStringList(top, "categoryOrder");
        for (const QJsonValue &value : JsonFields::requiredArray(top, "models")) {
            if (!value.isObject())
                throw DecodeError(QStringLiteral("models"), QStringLiteral("holds an element that is not an object"));
            catalog.models.append(modelFrom(value.toObject()));
            brandTexts.append(JsonFields::optionalString(value.toObject(), "brand"));
        }
    } catch (const DecodeError &error) {
        fail(QStringLiteral("%1 failed to decode — check its structure against CuratedOllamaCatalog.File: %2")
                 .arg(fileName, QString::fromStdString(error.what())));
    }
    for (qsizetype i = 0; i < catalog.models.size(); ++i)
        catalog.models[i].brand = brandOf(brandTexts[i], catalog.models[i].name);
    return catalog;
}

CuratedCatalog CuratedOllamaCatalog::loadOrFail()
{
    try {
        return load(ResourceBundle::path(fileName));
    } catch (const Defect &defect) {
        // qFatal does not return, so no value is needed after it; "%s" keeps percent signs in the
        // message literal.
        qFatal("%s", defect.what());
    }
}

/*
 * Works out the groups, short texts and links that the model library shows, from the records,
 * catalogue and search text passed in. No state is kept between calls. Some results rest on the
 * wording of a record's `detail`: huggingFaceRepo() finds a repository in it and deletionMessage()
 * a size, so whatever writes that text has to keep to the same phrases.
 */
#include "local/ModelLibraryText.h"

#include "core/PlatformTerms.h"
#include "local/LocalBackendPresentation.h"
#include "local/ModelNames.h"

#include <QHash>

namespace ModelLibraryText {

QString trimBlanks(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (start < end && blank(text.at(start)))
        ++start;
    while (end > start && blank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

// The groups point into `catalog.models`, so the catalogue must outlive them and its list must
// stay unchanged meanwhile.
QList<CuratedGroup> groupCurated(const CuratedCatalog &catalog, const QString &searchText)
{
    // A search of nothing but blanks becomes empty here and so lists the whole catalogue.
    const QString query = trimBlanks(searchText).toLower();
    QHash<QString, QList<const CuratedOllamaModel *>> byCategory;
    for (const CuratedOllamaModel &model : catalog.models)
        byCategory[model.category].append(&model);

    QList<CuratedGroup> groups;
    // Walks the listed order because a QHash has no order of its own; within a category the models
    // keep the catalogue's order, as they were appended in it.
    for (const QString &category : catalog.categoryOrder) {
        const auto found = byCategory.constFind(category);
        if (found == byCategory.constEnd())
            continue;
        CuratedGroup group{category, {}};
        if (query.isEmpty()) {
            group.models = *found;
        } else {
            // A match on the category keeps all its models, even those whose own name and blurb do
            // not match.
            const bool categoryMatches = category.toLower().contains(query);
            for (const CuratedOllamaModel *model : *found) {
                if (categoryMatches || model->name.toLower().contains(query) || model->blurb.toLower().contains(query))
                    group.models.append(model);
            }
        }
        if (!group.models.isEmpty())
            groups.append(group);
    }
    return groups;
}

std::optional<QString> specsLine(const std::optional<QString> &paramSize, const std::optional<QString> &quantization,
                                 const std::optional<QString> &family, std::optional<qint64> contextLength)
{
    QStringList parts;
    for (const std::optional<QString> &part : {paramSize, quantization, family}) {
        if (part)
            parts.append(*part);
    }
    // An unknown or zero length is left out. The division drops the remainder: 8192 gives "8K
    // context" and 131072 gives "131K context".
    if (contextLength && *contextLength > 0) {
        parts.append(*contextLength < 1000 ? QStringLiteral("%1 context").arg(*contextLength)
                                           : QStringLiteral("%1K context").arg(*contextLength / 1000));
    }
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(QStringLiteral(" · "));
}

QString formatCount(qint64 count)
{
    if (count < 1000)
        return QString::number(count);
    // The unit is chosen before rounding, so 16,400 gives "16k" but 999,600 gives "1000k".
    if (count < 1000000)
        return QString::asprintf("%.0fk", double(count) / 1000);
    return QString::asprintf("%.1fM", double(count) / 1000000);
}

QString gigabytes(qint64 bytes)
{
    return QString::asprintf("%.1f GB", double(bytes) / 1e9);
}

QString baseName(const QString &name)
{
    const QStringList pieces = name.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    // A name that is empty or only colons has no pieces and comes back unchanged.
    return pieces.isEmpty() ? name : pieces.first();
}

namespace {
QUrl pageOn(const char *host, const QString &path)
{
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(QLatin1String(host));
    // Setting the parts one by one keeps the name within the path: it cannot alter the host, and a
    // "?" or "#" in it is encoded instead of starting a query or fragment.
    url.setPath(QLatin1Char('/') + path);
    return url.isValid() ? url : QUrl();
}
} // namespace

QUrl ollamaLibraryPage(const QString &name)
{
    return pageOn(LocalBackendPresentation::ollamaHost, QStringLiteral("library/") + baseName(name));
}

QUrl huggingFacePage(const QString &repo)
{
    return pageOn(LocalBackendPresentation::huggingFaceHost, repo);
}

std::optional<QString> huggingFaceRepo(const LocalModelRecord &record)
{
    if (record.backend == LocalBackend::ollama || !record.source)
        return std::nullopt;
    // A record that does not say whether it is a file counts as a repository, so its source is
    // already the id.
    if (!record.isFile.value_or(false))
        return record.source;
    // Takes what follows the last separator: "210 MB · from org/Model" gives "org/Model". Without
    // a separator the file is taken as one the user picked.
    const qsizetype from = record.detail.lastIndexOf(downloadedFromSeparator);
    if (from < 0)
        return std::nullopt;
    const QString repo = record.detail.mid(from + downloadedFromSeparator.size());
    // The text cut from `detail` is checked before it is handed out as a repository id, since
    // huggingFacePage() puts such an id into a web address.
    if (!ModelNames::isSafePath(repo))
        return std::nullopt;
    return repo;
}

QString deletionMessage(const LocalModelRecord &record)
{
    if (record.backend != LocalBackend::ollama)
        return record.displayName + QStringLiteral(" will be removed. Downloaded files in the app's models folder are deleted too.");
    QString freed = record.detail;
    // Leaves the bare size for the "frees" part. The phrase is localized so that it matches a
    // detail worded the same way; if it does not occur, the detail is used whole.
    freed.remove(PlatformTerms::localized(QStringLiteral(" on this Mac")));
    // Localized before the values go in, so a model's name is never reworded. Both values are
    // filled in by one arg() call, so a "%2" within a name is left alone.
    return PlatformTerms::localized(QStringLiteral("%1 will be removed from this Mac (frees %2). You can download it again anytime."))
        .arg(record.displayName, freed);
}

} // namespace ModelLibraryText

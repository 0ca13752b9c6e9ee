/*
 * Turns raw response bodies into typed records, then narrows those to what a runner can load.
 * Parsing is all or nothing: one malformed entry discards the whole answer, so no caller sees a
 * partial list. The records from tree() feed both ggufCandidates() and safetensorsSize(), which
 * look only at paths, sizes and digests and never touch JSON.
 */
#include "local/HuggingFaceAnswers.h"

#include "local/JsonCount.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace HuggingFaceAnswers {
namespace {

// A count that may be left out: absent or null reads as 0.
std::optional<qint64> optionalCount(const QJsonValue &value)
{
    return value.isUndefined() || value.isNull() ? std::optional<qint64>(0) : JsonCount::of(value);
}

} // namespace

QList<HFSearchResult> searchResults(const QByteArray &body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    // A body that isn't valid JSON parses to a null document, which is no array either, so it
    // leaves here too.
    if (!document.isArray())
        return {};
    QList<HFSearchResult> results;
    for (const QJsonValue &value : document.array()) {
        const QJsonObject entry = value.toObject();
        const std::optional<qint64> downloads = optionalCount(entry.value("downloads"));
        const std::optional<qint64> likes = optionalCount(entry.value("likes"));
        if (!value.isObject() || !entry.value("id").isString() || !downloads || !likes)
            return {};
        results.append({entry.value("id").toString(), *downloads, *likes});
    }
    return results;
}

std::optional<QList<HFTreeEntry>> tree(const QByteArray &body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isArray())
        return std::nullopt;
    QList<HFTreeEntry> entries;
    for (const QJsonValue &value : document.array()) {
        const QJsonObject object = value.toObject();
        const std::optional<qint64> size = optionalCount(object.value("size"));
        if (!value.isObject() || !object.value("path").isString() || !size)
            return std::nullopt;
        HFTreeEntry entry{object.value("path").toString(), *size, std::nullopt};
        // Each missing step yields an empty object or string, so an entry without "lfs" ends up
        // with an empty digest and keeps sha256 unset.
        const QString digest = object.value("lfs").toObject().value("oid").toString();
        if (digest.size() == 64)
            entry.sha256 = digest.toLower();
        entries.append(entry);
    }
    return entries;
}

QList<GGUFFile> ggufCandidates(const QList<HFTreeEntry> &entries)
{
    QList<GGUFFile> files;
    for (const HFTreeEntry &entry : entries) {
        const QString lower = entry.path.toLower();
        // "-of-" marks one part of a split model: "m-00001-of-00003.gguf" is dropped. Both
        // exclusions test the whole path, folders included.
        if (lower.endsWith(QLatin1String(".gguf")) && !lower.contains(QLatin1String("-of-")) && !lower.contains(QLatin1String("mmproj")))
            files.append({entry.path, entry.size, entry.sha256});
    }
    return files;
}

std::optional<qint64> safetensorsSize(const QList<HFTreeEntry> &entries)
{
    std::optional<qint64> total;
    for (const HFTreeEntry &entry : entries) {
        // The total stays unset until the first match, so weight files listed without sizes give
        // 0, not nothing.
        if (entry.path.toLower().endsWith(QLatin1String(".safetensors")))
            total = JsonCount::sum(total.value_or(0), entry.size);
    }
    return total;
}

} // namespace HuggingFaceAnswers

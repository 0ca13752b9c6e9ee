/*
 * Builds Hugging Face addresses, sends the requests and turns the answers into choices a user or
 * downloader can act on. Listing calls go through fetchTree(), which checks the repository name,
 * fetches and parses; the GGUF and MLX functions then filter its entries and throw when nothing
 * usable remains. search() is the lenient exception and answers failures with an empty list.
 * Labels and file addresses are worked out locally, without a request.
 */
#include "local/HuggingFaceLookups.h"

#include "local/HuggingFaceAnswers.h"
#include "local/LocalAIError.h"
#include "local/LocalHttp.h"
#include "local/ModelNames.h"

#include <QRegularExpression>
#include <algorithm>

using namespace std::chrono_literals;

namespace {

constexpr auto requestTimeout = 15s;
const QString unreadableRepo = QStringLiteral("couldn't read that Hugging Face repo — check the name");
// Order is preference, best first. Entries must be lower-case because they are looked up in
// lower-cased names.
const QStringList preferredQuantisations{"q4_k_m", "q4_k_s", "q4_0", "q5_k_m", "q8_0"};
// Built from the list above, so it must stay below it: globals in one source file are initialised
// in the order they are written.
const QStringList labelledQuantisations = preferredQuantisations + QStringList{"q3_k_m", "q2_k"};

QUrl serviceURL(const QString &encodedPath, const QString &query = QString())
{
    QString base = HuggingFace::endpoint().toString(QUrl::FullyEncoded);
    if (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    // Strict parsing makes a malformed address invalid instead of repairing it; fileURL() relies
    // on this for its validity check.
    return QUrl(base + QLatin1Char('/') + encodedPath + query, QUrl::StrictMode);
}

// The repository's listing; `backend` names whose start-failure text reports an unreadable one.
QCoro::Task<QList<HFTreeEntry>> fetchTree(QString repo, LocalBackend backend, CancellationToken cancel = {})
{
    // Checked before the address is built, so an unsafe name causes no request.
    if (!ModelNames::isSafePath(repo))
        throw LocalAIError::startFailed(backend, unreadableRepo);
    const QUrl url = serviceURL(QStringLiteral("api/models/") + ModelNames::encodedPath(repo) + QStringLiteral("/tree/main"));
    LocalHttp::Request request{url, requestTimeout};
    const LocalHttp::Answer answer = co_await LocalHttp::fetch(std::move(request), cancel);
    // A status other than 200 and an unreadable listing both end as nothing here and share one
    // error text.
    std::optional<QList<HFTreeEntry>> entries = answer.status == 200 ? HuggingFaceAnswers::tree(answer.body) : std::nullopt;
    if (!entries)
        throw LocalAIError::startFailed(backend, unreadableRepo);
    co_return *entries;
}

QString formatName(HFModelFormat format)
{
    return format == HFModelFormat::gguf ? QStringLiteral("gguf") : QStringLiteral("mlx");
}

// Only the value is escaped, so the name must already be plain. A search for "a&b" becomes
// "search=a%26b" and can't start a second parameter.
QString queryItem(const QString &name, const QString &value)
{
    return name + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace

QUrl HuggingFace::endpoint()
{
    // An empty variable counts as unset. It is read on each call, so a change applies to the next
    // address built.
    const QString overridden = qEnvironmentVariable("OVRI_HUGGINGFACE_URL");
    return QUrl(overridden.isEmpty() ? QStringLiteral("https://huggingface.co") : overridden);
}

QCoro::Task<QList<HFSearchResult>> HuggingFace::search(QString query, HFModelFormat format, int limit)
{
    QStringList items{queryItem("filter", formatName(format)), queryItem("pipeline_tag", "text-generation"),
                      queryItem("sort", "downloads"), queryItem("limit", QString::number(limit))};
    if (!query.isEmpty())
        items << queryItem("search", query);
    LocalHttp::Request request{serviceURL("api/models", QLatin1Char('?') + items.join(QLatin1Char('&'))), requestTimeout};
    const std::optional<LocalHttp::Answer> answer = co_await LocalHttp::send(std::move(request));
    if (!answer || answer->status != 200)
        co_return {};
    co_return HuggingFaceAnswers::searchResults(answer->body);
}

QCoro::Task<QList<GGUFFile>> HuggingFace::fetchGGUFCandidates(QString repo, CancellationToken cancel)
{
    const QList<HFTreeEntry> entries = co_await fetchTree(repo, LocalBackend::llamaCpp, cancel);
    const QList<GGUFFile> files = HuggingFaceAnswers::ggufCandidates(entries);
    // Callers may rely on getting at least one file; resolveGGUFFile() dereferences its minimum on
    // that basis.
    if (files.isEmpty())
        throw LocalAIError::startFailed(LocalBackend::llamaCpp, QStringLiteral("that repo has no single-file GGUF models"));
    co_return files;
}

QCoro::Task<GGUFFile> HuggingFace::resolveGGUFFile(QString repo, CancellationToken cancel)
{
    const QList<GGUFFile> files = co_await fetchGGUFCandidates(repo, cancel);
    // Preference is the outer loop, so it outranks listing order: with a Q8_0 file listed before a
    // Q4_K_M one, the Q4_K_M file is returned. Within one quantisation the first listed file wins.
    for (const QString &preferred : preferredQuantisations) {
        for (const GGUFFile &file : files)
            if (file.path.toLower().contains(preferred))
                co_return file;
    }
    // Reached when no path contains a preferred name. The list can't be empty here, and among
    // equal sizes the first listed is taken.
    co_return *std::min_element(files.begin(), files.end(), [](const GGUFFile &a, const GGUFFile &b) { return a.size < b.size; });
}

QCoro::Task<QList<GGUFFile>> HuggingFace::listGGUFFiles(QString repo)
{
    QList<GGUFFile> files = co_await fetchGGUFCandidates(repo);
    std::stable_sort(files.begin(), files.end(), [](const GGUFFile &a, const GGUFFile &b) { return a.size < b.size; });
    co_return files;
}

QString HuggingFace::quantLabel(const QString &name)
{
    const QString lower = name.toLower();
    // The first label in list order wins, not the first in the name, and a plain substring is
    // enough to match.
    for (const QString &label : labelledQuantisations)
        if (lower.contains(label))
            return label.toUpper();
    return QString();
}

QString HuggingFace::choiceLabel(const QString &path)
{
    // Without a slash lastIndexOf() gives -1, so the cut starts at 0 and keeps the whole path.
    const QString fileName = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    // GGUF quantisation names: Q6_K, IQ4_XS, Q4_0_4_4, Q2_K_L, TQ1_0, F16, BF16, F32, MXFP4. The one the file
    // writes is what it is: Q4_0_4_4 is not Q4_0.
    static const QRegularExpression written(
        QStringLiteral("(?<![a-z0-9])((?:i?q[1-8]|tq[12])(?:_(?:[0-9]|[a-z]{1,2}))*|b?f16|f32|mxfp4(?:_moe)?)(?![a-z0-9])"),
        QRegularExpression::CaseInsensitiveOption);
    // The last match wins: "Model-F16-Q4_K_M.gguf" matches F16 and then Q4_K_M, and is labelled
    // Q4_K_M.
    QString last;
    for (QRegularExpressionMatchIterator found = written.globalMatch(fileName); found.hasNext();)
        last = found.next().captured(1);
    if (!last.isEmpty())
        return last.toUpper();
    // The fallback searches the whole path, so a folder name can supply the label when the file
    // name has none.
    if (const QString known = quantLabel(path); !known.isEmpty())
        return known;
    return fileName;
}

QCoro::Task<qint64> HuggingFace::resolveMLXRepoSize(QString repo)
{
    const QList<HFTreeEntry> entries = co_await fetchTree(repo, LocalBackend::mlx);
    const std::optional<qint64> total = HuggingFaceAnswers::safetensorsSize(entries);
    if (!total)
        throw LocalAIError::startFailed(LocalBackend::mlx, QStringLiteral("that repo has no MLX weight files"));
    co_return *total;
}

std::optional<QUrl> HuggingFace::fileURL(const QString &repo, const QString &path)
{
    if (!ModelNames::isSafePath(repo) || !ModelNames::isSafePath(path))
        return std::nullopt;
    const QUrl url = serviceURL(ModelNames::encodedPath(repo) + QStringLiteral("/resolve/main/") + ModelNames::encodedPath(path));
    if (!url.isValid())
        return std::nullopt;
    return url;
}

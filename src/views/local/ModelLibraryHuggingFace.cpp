// The Hugging Face half of the Models page: the delayed search, the trending list, the sizes of the listed
// repositories, the quantisation picker and the downloads.
#include "ModelLibraryModel.h"

#include "FitBadgeValues.h"
#include "local/LocalAIManager.h"
#include "local/ModelLibraryText.h"

#include <QPointer>
#include <algorithm>

namespace {
constexpr int searchLimit = 25;
constexpr int trendingLimit = 20;

LocalBackend runnerFor(HFModelFormat format)
{
    return format == HFModelFormat::gguf ? LocalBackend::llamaCpp : LocalBackend::mlx;
}

QString formatName(HFModelFormat format)
{
    return format == HFModelFormat::gguf ? QStringLiteral("GGUF") : QStringLiteral("MLX");
}
} // namespace

QString ModelLibraryModel::hfFormat() const
{
    return m_hfFormat == HFModelFormat::gguf ? QStringLiteral("gguf") : QStringLiteral("mlx");
}

QString ModelLibraryModel::hfRunner() const
{
    return rawValue(runnerFor(m_hfFormat));
}

QString ModelLibraryModel::hfBody() const
{
    // The order of the checks decides. A missing runner hides even a list already loaded, and old
    // results stay in view while a new search runs. With an empty list, a running search or an
    // empty trending list gives "nothing"; "noMatch" is left for the rest, such as a finished
    // search for "abc" that found no model.
    if (!m_manager.installed().contains(runnerFor(m_hfFormat)))
        return QStringLiteral("missing");
    if (m_isLoadingTrending)
        return QStringLiteral("loading");
    if (!m_hfResults.isEmpty())
        return QStringLiteral("results");
    if (m_isSearchingHF || m_isShowingTrending)
        return QStringLiteral("nothing");
    return QStringLiteral("noMatch");
}

QString ModelLibraryModel::hfHeader() const
{
    return m_isShowingTrending ? QStringLiteral("Trending on Hugging Face") : QStringLiteral("Search results");
}

QString ModelLibraryModel::hfNote() const
{
    const QString lead = QStringLiteral("Hugging Face hosts hundreds of thousands of models — search above for anything specific. ");
    if (m_hfFormat == HFModelFormat::gguf)
        return lead + QStringLiteral("The best single-file (GGUF) version is picked automatically for each one.");
    return lead + QStringLiteral("MLX is Apple's own framework and often runs faster than GGUF here; models download "
                                 "automatically the first time you chat with them.");
}

QString ModelLibraryModel::noMatchText() const
{
    return QStringLiteral("No %1 models matched — try different words.").arg(formatName(m_hfFormat));
}

void ModelLibraryModel::setSearchFlags(bool searching, bool loadingTrending)
{
    if (searching == m_isSearchingHF && loadingTrending == m_isLoadingTrending)
        return;
    m_isSearchingHF = searching;
    m_isLoadingTrending = loadingTrending;
    emit hfChanged();
}

void ModelLibraryModel::cancelSearch()
{
    // Requests already sent are not stopped. Each carries the generation it started with, and
    // after this step the numbers no longer match, so the answers are dropped: a request started
    // with 4 changes nothing once the counter is 5. The size look-ups of the shown list carry the
    // same number and are dropped as well.
    ++m_searchGeneration;
    m_searchWait.stop();
    // A trending list that never arrived is asked for again next time.
    if (m_isLoadingTrending)
        m_isShowingTrending = false;
    // Has to follow the check above, which still needs the old loading flag.
    setSearchFlags(false, false);
}

void ModelLibraryModel::runSearchIfNeeded()
{
    // Runs before the source is checked, so leaving Hugging Face also stops a search that is
    // waiting or under way.
    cancelSearch();
    if (m_source != QLatin1String("huggingFace"))
        return;
    const QString query = ModelLibraryText::trimBlanks(m_searchText);
    if (query.isEmpty()) {
        loadTrendingIfNeeded();
        return;
    }
    // Cleared so that emptying the search field later loads the trending list again;
    // loadTrendingIfNeeded would otherwise return early.
    if (m_isShowingTrending) {
        m_isShowingTrending = false;
        emit hfChanged();
    }
    m_pendingQuery = query;
    m_searchWait.start();
}

void ModelLibraryModel::loadTrendingIfNeeded()
{
    // A trending list already shown is kept: choosing the source again with an empty field sends
    // no new request. One still loading has been cancelled by runSearchIfNeeded by then and is
    // asked for again.
    if (m_isShowingTrending || m_isLoadingTrending)
        return;
    cancelSearch();
    m_isShowingTrending = true;
    setSearchFlags(false, true);
    emit hfChanged();
    QCoro::connect(loadTrending(m_searchGeneration), this, [] {});
}

QCoro::Task<void> ModelLibraryModel::runSearch(QString query, int generation)
{
    // The page may be destroyed during the await, so `self` is tested before any member is read,
    // the generation included. The query is taken by value because a reference could dangle once
    // the caller has returned.
    QPointer<ModelLibraryModel> self(this);
    setSearchFlags(true, m_isLoadingTrending);
    const HFModelFormat format = m_hfFormat;
    QList<HFSearchResult> results = co_await HuggingFace::search(query, format, searchLimit);
    if (!self || generation != m_searchGeneration)
        co_return;
    setSearchFlags(false, m_isLoadingTrending);
    setHFResults(std::move(results), generation);
}

QCoro::Task<void> ModelLibraryModel::loadTrending(int generation)
{
    QPointer<ModelLibraryModel> self(this);
    const HFModelFormat format = m_hfFormat;
    QList<HFSearchResult> results = co_await HuggingFace::search(QString(), format, trendingLimit);
    if (!self || generation != m_searchGeneration)
        co_return;
    setSearchFlags(m_isSearchingHF, false);
    setHFResults(std::move(results), generation);
}

void ModelLibraryModel::setHFResults(QList<HFSearchResult> results, int generation)
{
    m_hfResults = std::move(results);
    // The sizes of this list: all looked up at once, each landing as it comes; a newer list's look-ups
    // replace these, and answers of these never reach it.
    m_hfSizes.clear();
    m_hfSizesFetching.clear();
    // Marked before the rows are built, so that a row whose model is not downloaded first appears
    // with its badge loading rather than without one.
    for (const HFSearchResult &result : std::as_const(m_hfResults))
        m_hfSizesFetching.insert(result.id);
    refreshHFRows();
    emit hfChanged();
    const QList<HFSearchResult> listed = m_hfResults;
    for (const HFSearchResult &result : listed)
        QCoro::connect(lookUpSize(result.id, m_hfFormat, generation), this, [] {});
}

QCoro::Task<void> ModelLibraryModel::lookUpSize(QString repo, HFModelFormat format, int generation)
{
    QPointer<ModelLibraryModel> self(this);
    std::optional<qint64> size;
    try {
        if (format == HFModelFormat::mlx) {
            size = co_await HuggingFace::resolveMLXRepoSize(repo);
        } else {
            const GGUFFile file = co_await HuggingFace::resolveGGUFFile(repo);
            size = file.size;
        }
    } catch (const std::exception &) {
        // No size: the row shows no fit badge.
    }
    if (!self || generation != m_searchGeneration)
        co_return;
    if (size && *size > 0)
        m_hfSizes.insert(repo, *size);
    // Removed whether or not a size came, since the badge would otherwise go on loading after a
    // failed look-up. A size of zero or less counts as none.
    m_hfSizesFetching.remove(repo);
    refreshHFRow(repo);
}

HuggingFaceResultRow ModelLibraryModel::hfRow(const HFSearchResult &result) const
{
    HuggingFaceResultRow row{
        .id = result.id,
        .counts = QStringLiteral("%1 downloads · %2 likes")
                      .arg(ModelLibraryText::formatCount(result.downloads), ModelLibraryText::formatCount(result.likes)),
        .brand = brandFor(result.id),
        .downloadedId = m_manager.downloadedModelId(result.id).value_or(QString()),
    };
    if (const auto download = m_manager.hfDownloads().constFind(result.id); download != m_manager.hfDownloads().cend()) {
        row.hasDownload = true;
        row.status = download->status;
        row.failed = download->failed;
        if (download->fraction && !download->failed && !download->finished)
            row.fraction = *download->fraction;
    }
    if (row.hasDownload || !row.downloadedId.isEmpty())
        return row;
    // A known size gives a badge and a look-up under way gives the loading mark; after a failed
    // look-up the row has neither.
    if (const auto size = m_hfSizes.constFind(result.id); size != m_hfSizes.cend())
        row.fit = fitBadgeValues(ModelFitEstimator::assess(*size, runnerFor(m_hfFormat), m_machine));
    else
        row.fitLoading = m_hfSizesFetching.contains(result.id);
    return row;
}

void ModelLibraryModel::refreshHFRows()
{
    QList<HuggingFaceResultRow> rows;
    rows.reserve(m_hfResults.size());
    for (const HFSearchResult &result : std::as_const(m_hfResults))
        rows.append(hfRow(result));
    m_hfRows.setRows(rows);
}

void ModelLibraryModel::refreshHFRow(const QString &repo)
{
    const qsizetype index = m_hfRows.indexOf(repo);
    // The row's index also serves for the result, which holds because refreshHFRows builds one row
    // per result in the same order.
    if (index >= 0)
        m_hfRows.replaceRowAt(index, hfRow(m_hfResults.at(index)));
}

void ModelLibraryModel::chooseFormat(const QString &format)
{
    const HFModelFormat chosen = format == QLatin1String("mlx") ? HFModelFormat::mlx : HFModelFormat::gguf;
    if (chosen == m_hfFormat)
        return;
    m_hfFormat = chosen;
    m_hfResults.clear();
    refreshHFRows();
    // Without this an empty search field would keep loadTrendingIfNeeded from fetching the
    // trending list of the new format.
    m_isShowingTrending = false;
    emit hfChanged();
    runSearchIfNeeded();
}

void ModelLibraryModel::downloadHF(const QString &repo)
{
    if (m_hfFormat == HFModelFormat::mlx) {
        // The MLX runner fetches the weights itself the first time the model is used.
        m_manager.addUserModel(LocalBackend::mlx, repo, false);
        if (const std::optional<QString> id = m_manager.downloadedModelId(repo))
            emit startChatRequested(*id);
        return;
    }
    // The download belongs to the manager and can finish after the page is gone, so the callback
    // holds a QPointer instead of `this`. Passing no file leaves the choice of file to the
    // download, and without an id no chat starts.
    QPointer<ModelLibraryModel> self(this);
    m_manager.startHFDownload(repo, std::nullopt, [self](std::optional<QString> id) {
        if (self && id)
            emit self->startChatRequested(*id);
    });
}

void ModelLibraryModel::cancelHFDownload(const QString &repo)
{
    m_manager.cancelHFDownload(repo);
}

void ModelLibraryModel::openQuantPicker(const QString &repo)
{
    if (repo != m_quantPickerRepo) {
        m_quantPickerRepo = repo;
        emit quantPickerChanged();
    }
    // Lists are kept by repository, so a picker opened again needs no request, and the loading set
    // prevents a second request while the first one runs.
    if (!m_ggufOptions.contains(repo) && !m_ggufLoading.contains(repo)) {
        m_ggufLoading.insert(repo);
        QCoro::connect(loadQuantOptions(repo), this, [] {});
    }
}

QCoro::Task<void> ModelLibraryModel::loadQuantOptions(QString repo)
{
    QPointer<ModelLibraryModel> self(this);
    QList<GGUFFile> files;
    try {
        files = co_await HuggingFace::listGGUFFiles(repo);
    } catch (const std::exception &) {
        // Nothing to offer: the row's own Download still picks a file.
    }
    if (!self)
        co_return;
    m_ggufLoading.remove(repo);
    // No generation is needed: an answer is filed under its own repository even if the picker has
    // moved on. An empty list is stored too, which is how quantOptions tells "nothing to offer"
    // from "not here yet".
    m_ggufOptions.insert(repo, files);
    if (repo == m_quantPickerRepo)
        emit quantPickerChanged();
}

QVariant ModelLibraryModel::quantOptions() const
{
    const auto found = m_ggufOptions.constFind(m_quantPickerRepo);
    // No entry, as while the list is on its way, gives an invalid value; a list that came back
    // empty gives an empty list.
    if (found == m_ggufOptions.cend())
        return {};
    // Collected first, because duplicates only show against the whole list: with the labels A, A
    // and B, the first two rows show their paths and the third shows B.
    QStringList labels;
    for (const GGUFFile &file : *found)
        labels << HuggingFace::choiceLabel(file.path);
    QVariantList rows;
    for (qsizetype i = 0; i < found->size(); ++i) {
        const GGUFFile &file = found->at(i);
        // Files that would read alike are told apart by their paths.
        const QString label = labels.count(labels[i]) > 1 ? file.path : labels[i];
        rows.append(QVariantMap{{"path", file.path}, {"label", label}, {"size", ModelLibraryText::gigabytes(file.size)}});
    }
    return rows;
}

void ModelLibraryModel::closeQuantPicker()
{
    if (m_quantPickerRepo.isEmpty())
        return;
    m_quantPickerRepo.clear();
    emit quantPickerChanged();
}

void ModelLibraryModel::chooseQuant(const QString &path)
{
    // Copied because closeQuantPicker clears m_quantPickerRepo before the download starts.
    const QString repo = m_quantPickerRepo;
    const QList<GGUFFile> files = m_ggufOptions.value(repo);
    const auto chosen = std::find_if(files.cbegin(), files.cend(), [&path](const GGUFFile &file) { return file.path == path; });
    if (chosen == files.cend())
        return;
    const GGUFFile file = *chosen;
    closeQuantPicker();
    QPointer<ModelLibraryModel> self(this);
    m_manager.startHFDownload(repo, file, [self](std::optional<QString> id) {
        if (self && id)
            emit self->startChatRequested(*id);
    });
}

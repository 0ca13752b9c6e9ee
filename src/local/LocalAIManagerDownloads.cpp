// Downloading one GGUF file of a Hugging Face repository into the Models folder and adding it as a
// llama.cpp model; at most one download per repository, its state published per repository.

#include "local/LocalAIManager.h"

#include "core/PlatformTerms.h"
#include "local/DownloadedModelFiles.h"
#include "local/FileDownload.h"
#include "local/LocalAIError.h"
#include "local/ModelLibraryText.h"
#include "providers/NetworkError.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

namespace {

// A size below 1 keeps the text formatBytes gives it. For real sizes the localized " on this Mac"
// phrase is cut out, because the label describes a file that may still be remote.
QString sizeLabel(qint64 size)
{
    if (size < 1)
        return LocalAIManager::formatBytes(size);
    return LocalAIManager::formatBytes(size).remove(PlatformTerms::localized(QStringLiteral(" on this Mac")));
}

// "org/model-GGUF" gives "model-GGUF". Without a slash lastIndexOf returns -1, so mid(0) returns
// the whole text.
QString lastComponent(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// The id is built from the destination path alone, so downloading to the same path again yields
// the same id. runHFDownload relies on this to avoid adding a model twice.
LocalModelRecord downloadedRecord(const QString &repo, const GGUFFile &file, const QString &destination)
{
    const QString name = lastComponent(repo);
    const QString label = HuggingFace::quantLabel(file.path);
    return LocalModelRecord{
        .id = QStringLiteral("llamacpp:") + destination,
        .requestModelId = name,
        .backend = LocalBackend::llamaCpp,
        .displayName = label.isEmpty() ? name : name + QStringLiteral(" · ") + label,
        .detail = sizeLabel(file.size) + ModelLibraryText::downloadedFromSeparator + repo,
        .source = destination,
        .isFile = true,
    };
}

QString errorText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const UserFacingError &e) {
        return e.text();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
}

// Rethrowing is how the stored exception gets its type back. Only a NetworkError can count as a
// cancellation; other types are treated as failures.
bool isCancellation(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const NetworkError &e) {
        return e.isCancellation();
    } catch (...) {
        return false;
    }
}

} // namespace

// A call for a repository that still has a task is dropped, and its onComplete is not called.
void LocalAIManager::startHFDownload(const QString &repo, std::optional<GGUFFile> file,
                                     std::function<void(std::optional<QString>)> onComplete)
{
    if (m_hfDownloadTasks.contains(repo))
        return;
    setDownloadState(repo, ModelDownloadState{file ? QStringLiteral("Starting download…") : QStringLiteral("Finding the best file…")});
    const CancellationToken cancel;
    // The task is registered before the coroutine below is called, because that runs at once up to
    // its first suspension. If it ended without suspending, its remove would come before a later
    // insert and the repository would stay blocked.
    m_hfDownloadTasks.insert(repo, cancel);
    // Everything the coroutine needs is passed as a parameter, not captured: parameters live in
    // the coroutine frame, while captures would die with the temporary lambda. The QPointer shows
    // after the await whether the manager still exists.
    [](QPointer<LocalAIManager> self, QString repo, std::optional<GGUFFile> file, CancellationToken cancel,
       std::function<void(std::optional<QString>)> onComplete) -> QCoro::Task<void> {
        std::optional<QString> id = co_await self->runHFDownload(repo, std::move(file), cancel);
        // The task is removed before onComplete runs, so the callback can start the same
        // repository again. If the manager is gone, the callback gets nullopt.
        if (self)
            self->m_hfDownloadTasks.remove(repo);
        else
            id.reset();
        if (onComplete)
            onComplete(id);
    }(this, repo, std::move(file), cancel, std::move(onComplete));
}

// This only asks the task to stop. Its entry stays until the coroutine has ended, and a new start
// for the repository is ignored until then.
void LocalAIManager::cancelHFDownload(const QString &repo)
{
    if (const auto found = m_hfDownloadTasks.constFind(repo); found != m_hfDownloadTasks.cend())
        found->cancel();
}

std::optional<QString> LocalAIManager::downloadedModelId(const QString &repo) const
{
    for (const LocalModelRecord &model : m_userModels) {
        if (ModelLibraryText::huggingFaceRepo(model) == repo)
            return model.id;
    }
    return std::nullopt;
}

QCoro::Task<std::optional<QString>> LocalAIManager::runHFDownload(QString repo, std::optional<GGUFFile> given,
                                                                  CancellationToken cancel)
{
    // Held as a local copy so that it can still be read after an await during which the manager
    // was destroyed.
    const CancellationToken lifetime = m_lifetime;
    std::exception_ptr error;
    try {
        GGUFFile file;
        if (given)
            file = *given;
        else
            file = co_await HuggingFace::resolveGGUFFile(repo, cancel);
        if (cancel.isCancelled() || lifetime.isCancelled())
            throw NetworkError::cancelled();
        const QString label = sizeLabel(file.size);
        if (!QDir().mkpath(modelsFolder()))
            throw FileDownload::Failure(QStringLiteral("couldn't create the Models folder"));
        const std::optional<QUrl> source = HuggingFace::fileURL(repo, file.path);
        if (!source)
            throw LocalAIError::startFailed(LocalBackend::llamaCpp, QStringLiteral("couldn't read that Hugging Face repo — check the name"));
        // QString::replace changes its string in place, so it works on a copy and repo stays
        // intact for later use. Repo "org/model" with file "sub/q4.gguf" becomes
        // "org_model__q4.gguf".
        QString name = repo;
        const QString destination = modelsFolder() + QLatin1Char('/') + name.replace(QLatin1Char('/'), QLatin1Char('_'))
                                    + QStringLiteral("__") + lastComponent(file.path);

        // A file already in place is taken only when it is the one listed.
        const QFileInfo existing(destination);
        // When the listed size is unknown, that is 0 or less, the test can't succeed and the file
        // is fetched again.
        if (!(existing.isFile() && file.size > 0 && existing.size() == file.size)) {
            // The fraction starts at 0.0 only when the size is known; otherwise it is left unset.
            setDownloadState(repo, ModelDownloadState{QStringLiteral("Downloading ") + label + QStringLiteral("…"),
                                                      file.size >= 1 ? std::optional(0.0) : std::nullopt});
            QPointer<LocalAIManager> self(this);
            const auto progress = [self, repo, label](double fraction) {
                // Progress that arrives late is dropped: after the manager is gone, after the
                // state was removed, or once it is marked finished. Otherwise it would overwrite
                // the final state.
                if (!self || !self->m_hfDownloads.contains(repo) || self->m_hfDownloads[repo].finished)
                    return;
                ModelDownloadState state = self->m_hfDownloads[repo];
                // Rounding down keeps 100% for a complete transfer: a fraction of 0.999 shows 99%.
                state.status = QStringLiteral("Downloading %1 — %2%").arg(label).arg(int(std::floor(fraction * 100)));
                state.fraction = fraction;
                self->setDownloadState(repo, state);
            };
            FileDownload::Expected expected{file.size, file.sha256};
            co_await FileDownload::fetch(*source, destination, std::move(expected), progress, cancel);
            // From here on members are touched, so the manager must still be alive after the
            // await.
            if (lifetime.isCancelled())
                co_return std::nullopt;
        }

        const LocalModelRecord added = downloadedRecord(repo, file, destination);
        // A model with this id may already be listed from an earlier download. The list is then
        // neither changed nor saved again, but the ready state is still published.
        if (!std::any_of(m_userModels.begin(), m_userModels.end(), [&](const auto &r) { return r.id == added.id; })) {
            QList<LocalModelRecord> models = m_userModels;
            models.append(added);
            setUserModels(std::move(models));
            persistUserModels();
        }
        setDownloadState(repo, ModelDownloadState{PlatformTerms::localized(QStringLiteral("Ready — it's under \"On this Mac\"")), 1.0,
                                                  false, true});
        co_return added.id;
    } catch (...) {
        // The exception is only stored here, so that the lifetime check below runs before any
        // member is touched.
        error = std::current_exception();
    }
    if (lifetime.isCancelled())
        co_return std::nullopt;
    // A cancelled download removes its state altogether, while a failed one keeps an entry with
    // the message to show.
    if (isCancellation(error))
        setDownloadState(repo, std::nullopt);
    else
        setDownloadState(repo, ModelDownloadState{QStringLiteral("Failed: ") + errorText(error), std::nullopt, true, false});
    co_return std::nullopt;
}

// A value replaces the repository's state and nullopt removes it. The signal is emitted only when
// the map really changes, so repeated identical progress stays silent.
void LocalAIManager::setDownloadState(const QString &repo, std::optional<ModelDownloadState> state)
{
    const auto found = m_hfDownloads.constFind(repo);
    if (!state) {
        if (found == m_hfDownloads.cend())
            return;
        m_hfDownloads.remove(repo);
    } else {
        if (found != m_hfDownloads.cend() && *found == *state)
            return;
        m_hfDownloads.insert(repo, *state);
    }
    emit hfDownloadsChanged();
}

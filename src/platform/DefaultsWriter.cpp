#include "platform/DefaultsWriter.h"

#include "platform/AtomicFile.h"
#include "platform/DefaultsKeyFiles.h"

#include <algorithm>
#include <utility>

DefaultsWriter::DefaultsWriter(QString folder, Callbacks callbacks)
    : m_folder(std::move(folder)), m_callbacks(std::move(callbacks))
{
    // A folder that refuses writes is told at once, before the first change is lost to it.
    m_failure = AtomicFile::whyFolderIsUnwritable(m_folder);
    m_folderUnwritable = m_failure.has_value();
    m_nextRetry = std::chrono::steady_clock::now() + m_retryPause;
    m_thread = std::thread([this] { run(); });
}

DefaultsWriter::~DefaultsWriter()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void DefaultsWriter::schedule(const QString &key, std::optional<QByteArray> contents)
{
    {
        std::lock_guard lock(m_mutex);
        m_pending.insert(key, std::move(contents));
    }
    m_wake.notify_one();
}

bool DefaultsWriter::flush()
{
    std::unique_lock lock(m_mutex);
    const std::uint64_t asked = ++m_flushesAsked;
    m_wake.notify_one();
    m_written.wait(lock, [&] { return m_flushesDone >= asked; });
    return m_failed.isEmpty();
}

std::optional<QString> DefaultsWriter::failure() const
{
    std::lock_guard lock(m_mutex);
    return m_failure;
}

bool DefaultsWriter::hasWorkLocked() const
{
    return !m_pending.isEmpty() || m_flushesAsked > m_flushesDone;
}

void DefaultsWriter::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        const bool waitsForRetry = !m_failed.isEmpty() || m_folderUnwritable;
        const auto ready = [&] { return m_stopping || hasWorkLocked(); };
        if (waitsForRetry)
            m_wake.wait_until(lock, m_nextRetry, ready);
        else
            m_wake.wait(lock, ready);
        if (m_stopping && !hasWorkLocked() && m_failed.isEmpty())
            return;

        // A newer change of a key replaces the one that failed.
        Changes changes = std::exchange(m_failed, {});
        for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it)
            changes.insert(it.key(), it.value());
        m_pending.clear();
        const std::uint64_t flushesServed = m_flushesAsked;
        lock.unlock();
        auto [failed, reason] = write(changes);
        if (m_callbacks.written) {
            for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
                if (!failed.contains(it.key()))
                    m_callbacks.written(it.key(), it.value());
            }
        }
        // With nothing to write, a folder that refused writes before is looked at again.
        const auto folderProblem = changes.isEmpty() ? AtomicFile::whyFolderIsUnwritable(m_folder) : std::nullopt;
        changes = {}; // large values are freed before the lock is taken again, so callers never wait for that
        lock.lock();

        for (auto it = failed.cbegin(); it != failed.cend(); ++it) {
            if (!m_pending.contains(it.key()))
                m_failed.insert(it.key(), it.value());
        }
        m_folderUnwritable = folderProblem.has_value();
        if (failed.isEmpty() && !folderProblem) {
            m_retryPause = firstRetryPause;
            setFailureLocked(std::nullopt);
        } else {
            setFailureLocked(failed.isEmpty() ? folderProblem : reason);
            m_nextRetry = std::chrono::steady_clock::now() + m_retryPause;
            m_retryPause = std::min(m_retryPause * 2, longestRetryPause);
        }
        m_flushesDone = flushesServed;
        m_written.notify_all();
        if (m_stopping && !hasWorkLocked())
            return; // the last try of what failed was made
    }
}

std::pair<DefaultsWriter::Changes, std::optional<QString>> DefaultsWriter::write(const Changes &changes) const
{
    Changes failed;
    std::optional<QString> reason;
    for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
        const auto error = it.value() ? DefaultsKeyFiles::write(m_folder, it.key(), *it.value())
                                      : DefaultsKeyFiles::remove(m_folder, it.key());
        if (error) {
            failed.insert(it.key(), it.value());
            reason = error;
        }
    }
    return {std::move(failed), std::move(reason)};
}

void DefaultsWriter::setFailureLocked(std::optional<QString> failure)
{
    if (m_failure == failure)
        return;
    m_failure = std::move(failure);
    if (m_callbacks.failureChanged)
        m_callbacks.failureChanged(); // must not call back into the writer: the lock is held
}

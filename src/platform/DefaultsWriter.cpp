/*
 * Callers leave changes in a map keyed by settings key, and one worker thread takes the whole map,
 * writes it with the lock released and puts back what failed. Two changes of one key are merged
 * whenever they meet: while queued, when a failed one is tried again, and when a write fails after
 * a newer change arrived. One mutex guards the queue, the failed changes, the flush counters and
 * the reason for failure; flush() waits on those counters until a round that began after its
 * request is done.
 */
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
        // Setting the flag under the lock keeps the worker from missing it between checking its
        // condition and going to sleep; join() then waits while run() drains the queue.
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
        // A set or a removal makes whatever was queued for the key pointless, so it overwrites it
        // without combined().
        m_pending.insert(key, contents ? Change{Change::Kind::set, std::move(*contents)} : Change{Change::Kind::remove, {}});
    }
    m_wake.notify_one();
}

void DefaultsWriter::scheduleAppend(const QString &key, QByteArray elements)
{
    {
        std::lock_guard lock(m_mutex);
        scheduleLocked(key, Change{Change::Kind::append, std::move(elements)});
    }
    m_wake.notify_one();
}

void DefaultsWriter::scheduleLocked(const QString &key, const Change &change)
{
    const auto pending = m_pending.find(key);
    if (pending == m_pending.end())
        m_pending.insert(key, change);
    else
        *pending = combined(*pending, change);
}

// Merging needs no disk access: appends of 1 and then 2 become one append of 1,2; a removal
// followed by an append of 3 becomes a set of [3]; a set of [1,2] followed by the same append
// becomes a set of [1,2,3].
DefaultsWriter::Change DefaultsWriter::combined(const Change &older, const Change &newer)
{
    if (newer.kind != Change::Kind::append)
        return newer;
    switch (older.kind) {
    case Change::Kind::finishAppend:
        return newer; // an append completes the journal before it adds anything
    case Change::Kind::append:
        return {Change::Kind::append, older.bytes + ',' + newer.bytes};
    case Change::Kind::remove:
        return {Change::Kind::set, '[' + newer.bytes + ']'};
    case Change::Kind::set:
        break;
    }
    // Contents that are no array take no elements: they stay as they were set.
    const auto appended = DefaultsKeyFiles::appendedToArray(older.bytes, newer.bytes);
    return appended ? Change{Change::Kind::set, *appended} : older;
}

bool DefaultsWriter::isWriting(const QString &key) const
{
    std::lock_guard lock(m_mutex);
    return m_pending.contains(key) || m_failed.contains(key) || m_keysBeingWritten.contains(key);
}

bool DefaultsWriter::flush()
{
    std::unique_lock lock(m_mutex);
    // Each call takes its own number, and one round can serve several: with 4 and 5 waiting, a
    // round that ends with m_flushesDone at 5 releases both.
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
        // While something failed or the folder refuses writes, the sleep ends at m_nextRetry even
        // without new work; a new change or a flush ends it earlier.
        const bool waitsForRetry = !m_failed.isEmpty() || m_folderUnwritable;
        const auto ready = [&] { return m_stopping || hasWorkLocked(); };
        if (waitsForRetry)
            m_wake.wait_until(lock, m_nextRetry, ready);
        else
            m_wake.wait(lock, ready);
        if (m_stopping && !hasWorkLocked() && m_failed.isEmpty())
            return;

        // A newer change of a key replaces the one that failed, or follows it when it appends.
        Changes changes = std::exchange(m_failed, {});
        for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it)
            changes.insert(it.key(), changes.contains(it.key()) ? combined(changes[it.key()], it.value()) : it.value());
        m_pending.clear();
        // During the write the changes are in neither map, so isWriting() finds them through this
        // list.
        m_keysBeingWritten = changes.keys();
        // A flush asked for during the write gets a higher number than this one and stays work for
        // the next round, since its caller may have scheduled changes this round did not take.
        const std::uint64_t flushesServed = m_flushesAsked;
        lock.unlock();
        auto [failed, reason] = write(changes);
        if (m_callbacks.written) {
            for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
                if (!failed.contains(it.key()))
                    m_callbacks.written(it.key(), it->kind == Change::Kind::set ? std::optional(it->bytes) : std::nullopt);
            }
        }
        // With nothing to write, a folder that refused writes before is looked at again.
        const auto folderProblem = changes.isEmpty() ? AtomicFile::whyFolderIsUnwritable(m_folder) : std::nullopt;
        changes = {}; // large values are freed before the lock is taken again, so callers never wait for that
        lock.lock();

        // What failed goes before what was queued for the same key meanwhile.
        for (auto it = failed.cbegin(); it != failed.cend(); ++it) {
            // A failed set of [1] with an append of 2 queued meanwhile becomes a pending set of
            // [1,2]; a newer set or removal simply wins.
            if (const auto pending = m_pending.find(it.key()); pending != m_pending.end())
                *pending = combined(it.value(), *pending);
            else
                m_failed.insert(it.key(), it.value());
        }
        m_keysBeingWritten.clear();
        m_folderUnwritable = folderProblem.has_value();
        if (failed.isEmpty() && !folderProblem) {
            m_retryPause = firstRetryPause;
            setFailureLocked(std::nullopt);
        } else {
            setFailureLocked(failed.isEmpty() ? folderProblem : reason);
            m_nextRetry = std::chrono::steady_clock::now() + m_retryPause;
            // The pauses run 500, 1000, 2000, 4000, 8000, 16000 and then 30000 ms; a round without
            // failure starts them over.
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
        std::optional<QString> error;
        Change retry = it.value();
        switch (it->kind) {
        case Change::Kind::set:
            error = DefaultsKeyFiles::write(m_folder, it.key(), it->bytes);
            break;
        case Change::Kind::remove:
            error = DefaultsKeyFiles::remove(m_folder, it.key());
            break;
        case Change::Kind::append: {
            const auto appended = DefaultsKeyFiles::appendToArray(m_folder, it.key(), it->bytes);
            error = appended.failure;
            // From here on the elements live in the journal, so the retry carries no bytes.
            if (appended.leftInJournal)
                retry = Change{Change::Kind::finishAppend, {}};
            break;
        }
        case Change::Kind::finishAppend:
            error = DefaultsKeyFiles::finishInterruptedAppend(m_folder, it.key());
            break;
        }
        if (error) {
            failed.insert(it.key(), retry);
            reason = error;
        }
    }
    return {std::move(failed), std::move(reason)};
}

void DefaultsWriter::setFailureLocked(std::optional<QString> failure)
{
    // Retries that fail for the same reason do not notify the owner again.
    if (m_failure == failure)
        return;
    m_failure = std::move(failure);
    if (m_callbacks.failureChanged)
        m_callbacks.failureChanged(); // must not call back into the writer: the lock is held
}

#pragma once

#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <QString>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

// Writes one domain's changes to disk on a thread of its own, so the caller never waits for the disk.
// Only the latest pending change of each key is kept: a value set ten times while the disk is busy is
// written once, with its last value; elements appended meanwhile are added in one go.
//
// A change that cannot be written (a full disk, a read-only folder) is kept and tried again: at the next
// change, at every flush, and on its own after a pause that grows with each failed try. Until every
// change is on disk, failure() says why not.
class DefaultsWriter {
public:
    // What the writer tells its owner, on the writer's thread and never with the writer's lock held.
    struct Callbacks {
        // failure() changed.
        std::function<void()> failureChanged;
        // A change is on disk: the key's new contents, nothing for a removal.
        std::function<void(const QString &key, const std::optional<QByteArray> &contents)> written;
    };

    DefaultsWriter(QString folder, Callbacks callbacks);
    // Writes everything still pending, with one more try of what failed, then stops the thread.
    ~DefaultsWriter();

    DefaultsWriter(const DefaultsWriter &) = delete;
    DefaultsWriter &operator=(const DefaultsWriter &) = delete;

    // Queues the key's new file contents; nothing means the key was removed.
    void schedule(const QString &key, std::optional<QByteArray> contents);
    // Queues elements (JSON values joined by commas) to be added at the end of the array the key's file
    // holds; they follow the changes queued before them.
    void scheduleAppend(const QString &key, QByteArray elements);
    // Whether a change of the key is queued, being written or waiting to be tried again.
    bool isWriting(const QString &key) const;

    // Blocks until every change scheduled before the call has been tried, and every change that failed
    // before has been tried once more. False when some change is still not on disk.
    bool flush();

    // The system's reason for the latest failed write while some change is not on disk, or while the
    // folder cannot be written; nothing when everything is on disk.
    std::optional<QString> failure() const;

    // Pauses between tries of failed changes: the first, and the longest it grows to.
    static constexpr std::chrono::milliseconds firstRetryPause{500};
    static constexpr std::chrono::milliseconds longestRetryPause{30'000};

private:
    struct Change {
        // finishAppend: an append that failed half-way, whose elements are in the key's journal; it completes the
        // journal and never adds them again.
        enum class Kind { set, remove, append, finishAppend };
        Kind kind;
        QByteArray bytes; // the new contents, or the elements appended
    };
    using Changes = QHash<QString, Change>;

    // One change doing what `older` and then `newer` do.
    static Change combined(const Change &older, const Change &newer);
    void scheduleLocked(const QString &key, const Change &change);

    void run();
    bool hasWorkLocked() const;
    // Writes the changes; returns those that failed and the reason of the last failure.
    std::pair<Changes, std::optional<QString>> write(const Changes &changes) const;
    void setFailureLocked(std::optional<QString> failure);

    const QString m_folder;
    const Callbacks m_callbacks;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_written;
    Changes m_pending;                     // scheduled, not tried yet
    Changes m_failed;                      // tried and failed; tried again
    QStringList m_keysBeingWritten;
    std::optional<QString> m_failure;
    bool m_folderUnwritable = false;       // the folder refused writes when last looked at
    std::chrono::milliseconds m_retryPause = firstRetryPause;
    std::chrono::steady_clock::time_point m_nextRetry;
    std::uint64_t m_flushesAsked = 0;
    std::uint64_t m_flushesDone = 0;
    bool m_stopping = false;
    std::thread m_thread;
};

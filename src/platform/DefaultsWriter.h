#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>

// Writes one domain's changes to disk on a thread of its own, so the caller never waits for the disk.
// Only the latest pending change of each key is kept: a value set ten times while the disk is busy is
// written once, with its last value.
class DefaultsWriter {
public:
    explicit DefaultsWriter(QString folder);
    // Writes everything still pending, then stops the thread.
    ~DefaultsWriter();

    DefaultsWriter(const DefaultsWriter &) = delete;
    DefaultsWriter &operator=(const DefaultsWriter &) = delete;

    // Queues the key's new file contents; nothing means the key was removed.
    void schedule(const QString &key, std::optional<QByteArray> contents);

    // Blocks until every change scheduled before the call is durable. False when a write or removal of
    // this domain has failed so far (it was logged; the value lives on in memory only).
    bool flush();

private:
    void run();
    // False when a file of the batch could not be written or removed.
    bool writeBatch(QHash<QString, std::optional<QByteArray>> batch);

    const QString m_folder;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_written;
    QHash<QString, std::optional<QByteArray>> m_pending;
    std::uint64_t m_scheduled = 0; // changes scheduled so far
    std::uint64_t m_durable = 0;   // of those, how many are on disk (or failed and were logged)
    bool m_everyWriteSucceeded = true;
    bool m_stopping = false;
    std::thread m_thread;
};

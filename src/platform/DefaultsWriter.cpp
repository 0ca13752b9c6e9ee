#include "platform/DefaultsWriter.h"

#include "platform/DefaultsKeyFiles.h"

#include <utility>

DefaultsWriter::DefaultsWriter(QString folder) : m_folder(std::move(folder)), m_thread([this] { run(); }) {}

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
        ++m_scheduled;
    }
    m_wake.notify_one();
}

bool DefaultsWriter::flush()
{
    std::unique_lock lock(m_mutex);
    const std::uint64_t target = m_scheduled;
    m_written.wait(lock, [&] { return m_durable >= target; });
    return m_everyWriteSucceeded;
}

void DefaultsWriter::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [&] { return m_stopping || !m_pending.isEmpty(); });
        if (m_pending.isEmpty())
            return; // stopping, and nothing is left to write

        auto batch = std::exchange(m_pending, {});
        const std::uint64_t covered = m_scheduled;
        lock.unlock();
        const bool written = writeBatch(std::move(batch));
        lock.lock();

        m_everyWriteSucceeded = m_everyWriteSucceeded && written;
        m_durable = covered;
        m_written.notify_all();
    }
}

bool DefaultsWriter::writeBatch(QHash<QString, std::optional<QByteArray>> batch)
{
    bool written = true;
    for (auto it = batch.cbegin(); it != batch.cend(); ++it) {
        if (it.value())
            written = DefaultsKeyFiles::write(m_folder, it.key(), *it.value()) && written;
        else
            written = DefaultsKeyFiles::remove(m_folder, it.key()) && written;
    }
    // The renames and deletions of the batch are durable only once the folder itself is synced.
    DefaultsKeyFiles::syncFolder(m_folder);
    // Large values are freed on return, before the lock is taken again, so callers never wait for that.
    return written;
}

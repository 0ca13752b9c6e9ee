/*
 * Guards one settings key against losing what it holds and writes to it from a worker thread. A
 * write first passes acceptsWrites, then waits in m_pending as a function that encodes it, until
 * drain takes it out, runs it and stores the result.
 */
#include "core/StoredList.h"

#include "core/RecoveredValues.h"

#include <QMutexLocker>
#include <utility>

StoredList::StoredList(UserDefaults &defaults, QString key, QString dataFolder)
    : m_defaults(defaults), m_key(std::move(key)), m_dataFolder(std::move(dataFolder))
{
    m_worker.setMaxThreadCount(1);
}

StoredList::~StoredList()
{
    // m_mutex and m_pending are declared after the pool and so destroyed before it; the worker
    // must be done with them by then.
    waitForWrites();
}

void StoredList::waitForWrites()
{
    m_worker.waitForDone();
}

bool StoredList::keepUnreadableAside()
{
    if (!m_unreadable)
        return true;
    const auto copy = RecoveredValues::keepAside(m_dataFolder, m_key, *m_unreadable);
    if (!copy) {
        if (!std::exchange(m_toldLeftInPlace, true))
            m_defaults.noteUnusable(m_key, std::nullopt);
        // m_unreadable stays set, so the next write tries the copy again.
        return false;
    }
    if (copy->isNew)
        tellKeptAside(copy->path);
    m_unreadable.reset();
    return true;
}

void StoredList::keepRefusedAppendsAside()
{
    m_defaults.takeRefusedAppends(m_key, [this](const QByteArray &journal) {
        const auto copy = RecoveredValues::keepAside(m_dataFolder, m_key, journal);
        if (copy && copy->isNew)
            tellKeptAside(copy->path);
        return copy.has_value();
    });
}

void StoredList::tellKeptAside(const QString &path)
{
    m_keptAsidePath = m_keptAsidePath && *m_keptAsidePath != path ? RecoveredValues::folder(m_dataFolder) : path;
    m_defaults.noteUnusable(m_key, m_keptAsidePath);
}

bool StoredList::acceptsWrites()
{
    // A value that could not be read, or not copied aside, must not be replaced.
    return !m_readFailure && keepUnreadableAside();
}

void StoredList::schedule(std::function<QByteArray()> encode)
{
    if (!acceptsWrites())
        return;
    m_holdsElementsNotRead = false; // the list written whole replaces them
    QMutexLocker locker(&m_mutex);
    // This drops appends not yet taken as well, so the whole list must already contain their
    // records.
    m_pending = Pending{.whole = std::move(encode), .appended = {}};
    startDraining();
}

void StoredList::scheduleAppend(std::function<QByteArray()> encodeElements)
{
    if (!acceptsWrites())
        return;
    QMutexLocker locker(&m_mutex);
    m_pending.appended.push_back(std::move(encodeElements));
    startDraining();
}

void StoredList::startDraining()
{
    if (!m_draining) {
        m_draining = true;
        m_worker.start([this] { drain(); });
    }
}

void StoredList::drain()
{
    for (;;) {
        Pending pending;
        {
            QMutexLocker locker(&m_mutex);
            // Testing and clearing under one lock loses no write: one handed over later finds
            // m_draining false and starts a new drain.
            if (!m_pending.whole && m_pending.appended.empty()) {
                m_draining = false;
                return;
            }
            // Taken out under the lock but encoded after it is released, so callers don't wait for
            // the encoding.
            pending = std::exchange(m_pending, {});
        }
        if (pending.whole) {
            const QByteArray json = pending.whole();
            // An empty encoding leaves the stored value as it is.
            if (!json.isEmpty())
                m_defaults.setData(m_key, json);
        }
        for (const auto &encodeElements : pending.appended)
            m_defaults.appendToArray(m_key, encodeElements());
    }
}

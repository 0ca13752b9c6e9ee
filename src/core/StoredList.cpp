#include "core/StoredList.h"

#include "core/RecoveredValues.h"

#include <QMutexLocker>

StoredList::StoredList(UserDefaults &defaults, QString key, QString dataFolder)
    : m_defaults(defaults), m_key(std::move(key)), m_dataFolder(std::move(dataFolder))
{
    m_worker.setMaxThreadCount(1);
}

StoredList::~StoredList()
{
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
    if (!copy)
        return false;
    if (copy->isNew)
        m_keptAsidePath = copy->path;
    m_unreadable.reset();
    return true;
}

void StoredList::schedule(std::function<QByteArray()> encode)
{
    // A value that could not be read, or not copied aside, must not be replaced.
    if (m_readFailure || !keepUnreadableAside())
        return;
    QMutexLocker locker(&m_mutex);
    m_next = std::move(encode);
    if (!m_draining) {
        m_draining = true;
        m_worker.start([this] { drain(); });
    }
}

void StoredList::drain()
{
    for (;;) {
        std::function<QByteArray()> encode;
        {
            QMutexLocker locker(&m_mutex);
            if (!m_next) {
                m_draining = false;
                return;
            }
            encode = std::exchange(m_next, nullptr);
        }
        const QByteArray json = encode();
        if (!json.isEmpty())
            m_defaults.setData(m_key, json);
    }
}

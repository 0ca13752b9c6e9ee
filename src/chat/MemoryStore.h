#pragma once

#include "core/PersistedSwitch.h"
#include "core/StoredList.h"
#include "chat/MemoryItem.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <optional>

class UserDefaults;

// The durable facts remembered about the user, newest first, with the memory switch (off until turned on)
// and the switch for learning after each exchange (on until turned off). Each change is written at once;
// a stored list that cannot be read is kept aside in the data folder before anything replaces it.
class MemoryStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isEnabled READ isEnabled WRITE setEnabled NOTIFY isEnabledChanged)
    Q_PROPERTY(bool isAutoLearnEnabled READ isAutoLearnEnabled WRITE setAutoLearnEnabled NOTIFY isAutoLearnEnabledChanged)
public:
    // Facts are added only while fewer than this many are stored; a longer stored list still loads whole.
    static constexpr qsizetype maxFacts = 100;

    // The process-wide store on the application's settings; created on first use, never destroyed.
    static MemoryStore &shared();

    MemoryStore(UserDefaults &defaults, const QString &dataFolder, QObject *parent = nullptr);

    const QList<MemoryItem> &memories() const { return m_memories; }
    // Replaces the observed list only; the operations below are what write it to storage.
    void setMemories(const QList<MemoryItem> &memories);
    // The facts' texts in the list's order.
    QStringList factTexts() const;
    bool isFull() const { return m_memories.size() >= maxFacts; }

    bool isEnabled() const { return m_enabled.isEnabled(); }
    void setEnabled(bool enabled) { m_enabled.setEnabled(enabled); }
    bool isAutoLearnEnabled() const { return m_autoLearn.isEnabled(); }
    void setAutoLearnEnabled(bool enabled) { m_autoLearn.setEnabled(enabled); }

    // Facts a model extracted, in order: each one that is new goes in front until the list is full.
    void addExtracted(const QStringList &facts);
    // A fact the user typed; false when it is blank, already covered or the list is full.
    bool addManual(const QString &text);
    // True when a stored fact contains the candidate or the candidate contains it, ignoring case.
    bool isDuplicate(const QString &candidate) const;
    void remove(const QUuid &id);
    void clearAll();

    // Where a stored list that could not be read was kept; the memory page tells the user once.
    const std::optional<QString> &keptAsidePath() const { return m_storedMemories.keptAsidePath(); }

    // The system turn that tells a model what is remembered; none while memory is off or empty.
    std::optional<QString> systemTurnText() const;

signals:
    void memoriesChanged();
    void isEnabledChanged();
    void isAutoLearnEnabledChanged();

private:
    void load();
    void insertFront(const QString &text);
    void persist();

    PersistedSwitch m_enabled;
    PersistedSwitch m_autoLearn;
    StoredList m_storedMemories;
    QList<MemoryItem> m_memories;
};

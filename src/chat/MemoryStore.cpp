/*
 * Holds the remembered facts, newest first, and mirrors them to the settings. The constructor
 * loads the list once; from then on adding, removing and clearing change `m_memories`, announce it
 * with memoriesChanged and then write the whole list through persist, while setMemories leaves out
 * the write. Both ways of adding check isFull and isDuplicate before insertFront, which checks
 * nothing itself. systemTurnText turns the list into the text a model is given.
 */
#include "chat/MemoryStore.h"

#include "core/AppDataLocation.h"
#include "platform/UserDefaults.h"

#include <algorithm>

namespace {
const QString memoriesKey = QStringLiteral("ovri_memories");
const QString enabledKey = QStringLiteral("ovri_memory_enabled");
const QString autoLearnKey = QStringLiteral("ovri_memory_autolearn_enabled");
} // namespace

MemoryStore &MemoryStore::shared()
{
    static auto *store = new MemoryStore(UserDefaults::shared(), AppDataLocation::directory());
    return *store;
}

MemoryStore::MemoryStore(UserDefaults &defaults, const QString &dataFolder, QObject *parent)
    : QObject(parent),
      m_enabled(defaults, enabledKey, false),
      m_autoLearn(defaults, autoLearnKey, true),
      m_storedMemories(defaults, memoriesKey, dataFolder)
{
    // The switches' own signals are passed on as the store's, which is what its two properties
    // notify with.
    connect(&m_enabled, &PersistedSwitch::isEnabledChanged, this, &MemoryStore::isEnabledChanged);
    connect(&m_autoLearn, &PersistedSwitch::isEnabledChanged, this, &MemoryStore::isAutoLearnEnabledChanged);
    load();
}

void MemoryStore::load()
{
    std::optional<QList<MemoryItem>> items = m_storedMemories.read<MemoryItem>();
    // The list stays empty when nothing could be read.
    if (!items)
        return;
    // The rest of the class relies on newest first, since new facts are put in front. A stable
    // sort keeps the stored order of facts with equal times, as those of one batch can have.
    std::stable_sort(items->begin(), items->end(),
                     [](const MemoryItem &a, const MemoryItem &b) { return a.createdAt > b.createdAt; });
    m_memories = std::move(*items);
}

void MemoryStore::setMemories(const QList<MemoryItem> &memories)
{
    // An equal list sends no signal, so a listener that sets the same list again does not start a
    // loop.
    if (memories == m_memories)
        return;
    m_memories = memories;
    emit memoriesChanged();
}

QStringList MemoryStore::factTexts() const
{
    QStringList texts;
    texts.reserve(m_memories.size());
    for (const MemoryItem &item : m_memories)
        texts << item.text;
    return texts;
}

void MemoryStore::addExtracted(const QStringList &facts)
{
    bool added = false;
    for (const QString &fact : facts) {
        // Checked for each fact, not once per batch: with 98 stored and five new facts, two go in.
        if (isFull())
            break;
        // Facts added earlier in this loop are already in the list, so repeats within one reply
        // are caught as well.
        if (isDuplicate(fact))
            continue;
        insertFront(fact);
        added = true;
    }
    // One signal and one write cover the whole batch, and a batch that added nothing causes
    // neither.
    if (added) {
        emit memoriesChanged();
        persist();
    }
}

bool MemoryStore::addManual(const QString &text)
{
    const QString fact = text.trimmed();
    if (fact.isEmpty() || isFull() || isDuplicate(fact))
        return false;
    insertFront(fact);
    emit memoriesChanged();
    persist();
    return true;
}

bool MemoryStore::isDuplicate(const QString &candidate) const
{
    // An empty text is found in no other text: a blank fact in a stored list must not cover every new one.
    const auto holds = [](const QString &text, const QString &part) {
        return !part.isEmpty() && text.contains(part, Qt::CaseInsensitive);
    };
    // Works in both directions: with "Lives in Paris" stored, "paris" is a duplicate, and so is
    // "Lives in Paris, France". The stored text stays; a longer candidate does not replace it.
    return std::any_of(m_memories.begin(), m_memories.end(), [&](const MemoryItem &item) {
        return holds(item.text, candidate) || holds(candidate, item.text);
    });
}

void MemoryStore::remove(const QUuid &id)
{
    // An unknown id removes nothing, yet the signal and the write still follow.
    m_memories.removeIf([&id](const MemoryItem &item) { return item.id == id; });
    emit memoriesChanged();
    persist();
}

void MemoryStore::clearAll()
{
    if (m_memories.isEmpty())
        return;
    m_memories.clear();
    emit memoriesChanged();
    persist();
}

std::optional<QString> MemoryStore::systemTurnText() const
{
    if (!isEnabled() || m_memories.isEmpty())
        return std::nullopt;
    QString text = QStringLiteral("What you remember about this user from earlier conversations:\n");
    text += QStringLiteral("- ") + factTexts().join(QStringLiteral("\n- "));
    return text;
}

void MemoryStore::insertFront(const QString &text)
{
    m_memories.prepend(MemoryItem{QUuid::createUuid(), text, QDateTime::currentDateTimeUtc()});
}

void MemoryStore::persist()
{
    m_storedMemories.write(m_memories);
}

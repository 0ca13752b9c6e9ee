/*
 * Stands between the memory store and QML, holding only the draft and a row copy of the facts.
 * Adding, removing and clearing go to the store, and its change signal brings the new rows, count
 * and full state back; no action edits the rows directly.
 */
#include "MemorySettingsModel.h"

#include "chat/MemoryStore.h"

#include <QUuid>

MemorySettingsModel::MemorySettingsModel(QObject *parent) : MemorySettingsModel(MemoryStore::shared(), parent) {}

MemorySettingsModel::MemorySettingsModel(MemoryStore &store, QObject *parent) : QObject(parent), m_store(store)
{
    m_facts.setRows(m_store.memories());
    // Connected before the two signals below: slots run in connection order, so the rows are fresh
    // when QML hears factsChanged.
    connect(&m_store, &MemoryStore::memoriesChanged, this, [this] { m_facts.setRows(m_store.memories()); });
    connect(&m_store, &MemoryStore::memoriesChanged, this, &MemorySettingsModel::factsChanged);
    connect(&m_store, &MemoryStore::memoriesChanged, this, &MemorySettingsModel::addStateChanged);
}

void MemorySettingsModel::setDraft(const QString &draft)
{
    if (draft == m_draft)
        return;
    m_draft = draft;
    emit draftChanged();
    emit addStateChanged();
}

bool MemorySettingsModel::isAddDisabled() const
{
    return m_draft.trimmed().isEmpty() || isFull();
}

bool MemorySettingsModel::isFull() const
{
    return m_store.isFull();
}

QString MemorySettingsModel::fullNotice() const
{
    if (!isFull())
        return {};
    return QStringLiteral("Full — %1 facts remembered. Remove one to add another.").arg(MemoryStore::maxFacts);
}

QString MemorySettingsModel::countText() const
{
    return QStringLiteral("%1 REMEMBERED").arg(m_store.memories().size());
}

bool MemorySettingsModel::addDraft()
{
    // A refused draft stays in the field.
    if (!m_store.addManual(m_draft))
        return false;
    setDraft(QString());
    return true;
}

void MemorySettingsModel::removeFact(const QString &id)
{
    // Text that is not a UUID parses to the null UUID, which is then passed on.
    m_store.remove(QUuid::fromString(id));
}

void MemorySettingsModel::clearAll()
{
    m_store.clearAll();
}

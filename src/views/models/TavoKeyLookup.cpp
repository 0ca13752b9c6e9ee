/*
 * Reads the Tavo key on a worker thread and brings the answer back to this object through
 * coroutines. refresh() and run() share one lookup counter, so only the lookup started last may
 * set hasKey.
 */
#include "views/models/TavoKeyLookup.h"

#include "chat/CompareViewModel.h"
#include "core/APIKeyChanges.h"
#include "core/APIKeyStore.h"

#include <QCoroFuture>
#include <QPointer>
#include <QtConcurrentRun>

TavoKeyLookup::TavoKeyLookup(QObject *parent) : QObject(parent)
{
    connect(&APIKeyChanges::shared(), &APIKeyChanges::keyChanged, this, [this](const QString &changed) {
        if (changed == account)
            refresh();
    });
    refresh();
}

void TavoKeyLookup::setHasKey(bool hasKey)
{
    if (hasKey == m_hasKey)
        return;
    m_hasKey = hasKey;
    emit hasKeyChanged();
}

QCoro::Task<std::optional<QString>> TavoKeyLookup::lookUp()
{
    // The keyring may be slow to answer: never on the main thread.
    UserDefaults *defaults = &UserDefaults::shared();
    // The worker gets the two stores and the static account name but not `this`, so a lookup can
    // finish after this object is gone.
    CredentialStore *store = &CredentialStore::shared();
    co_return co_await QtConcurrent::run([defaults, store] { return APIKeyStore::loadAPIKey(account, *defaults, *store); });
}

void TavoKeyLookup::refresh()
{
    refreshing(); // not kept: it ends by itself
}

QCoro::Task<void> TavoKeyLookup::refreshing()
{
    const QPointer<TavoKeyLookup> self(this);
    const quint64 lookup = ++m_lookups;
    const std::optional<QString> key = co_await lookUp();
    // If lookup 1 answers after lookup 2 has started, the counter stands at 2 and the answer is
    // dropped.
    if (self && lookup == m_lookups)
        setHasKey(key.has_value());
}

void TavoKeyLookup::run(CompareViewModel *comparison)
{
    running(comparison); // not kept: the comparison reports its own progress
}

QCoro::Task<void> TavoKeyLookup::running(CompareViewModel *comparison)
{
    const QPointer<TavoKeyLookup> self(this);
    const QPointer<CompareViewModel> target(comparison);
    const quint64 lookup = ++m_lookups;
    const std::optional<QString> key = co_await lookUp();
    // Must come before m_lookups is read, since the object may have been destroyed during the
    // wait.
    if (!self)
        co_return;
    if (lookup == m_lookups)
        setHasKey(key.has_value());
    // An overtaken lookup still starts the run with the key it found. The comparison is checked
    // only now because it may have gone or changed state during the wait; a null one starts
    // nothing.
    if (key && target && target->canRun())
        target->run(*key); // not awaited: the comparison's isRunning shows its progress
}

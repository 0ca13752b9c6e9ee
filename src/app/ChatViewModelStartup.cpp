// Start-up of the chat view model: everything its constructor runs, in order. The settings of an older
// installation were brought over before (the application object does that before anything reads settings).

#include "app/ChatViewModel.h"

#include "core/APIKeyStore.h"
#include "app/LegacyDefaultsMigrator.h"
#include "platform/UserDefaults.h"

#include <QCoroFuture>
#include <QPointer>
#include <QtConcurrentRun>

namespace {
const QString tavoKeyAccount = QStringLiteral("tavodevs-api-key");
} // namespace

void ChatViewModel::startUp()
{
    // Not checked against the lists: the next reconciliation replaces a model that is no longer offered.
    if (const QJsonValue selected = m_defaults.value(selectedModelKey); selected.isString())
        setSelectedModel(selected.toString());
    // Through the setter, which writes it back (an empty text after a first start); instructions that are
    // stored but could not be read stay as they are, and the notice says where.
    const QJsonValue instructions = m_defaults.value(customInstructionsKey);
    if (instructions.isUndefined()
        && (m_defaults.contains(customInstructionsKey) || m_defaults.readFailure(customInstructionsKey)))
        assign(m_customInstructions, QString(), &ChatViewModel::customInstructionsChanged);
    else
        setCustomInstructions(instructions.toString());

    loadConversations(); // returns at once: the chats are read on a worker and shown when ready
    loadProjects();
    tellAboutKeysLeftInOlderSettings();
    refreshStoredDataNotice(); // values that could not be read so far

    connectModelSources();
    refreshContextLimit();

    fetchModelsWhenKeyed(); // runs to its end on its own
}

QCoro::Task<void> ChatViewModel::fetchModelsWhenKeyed()
{
    // The model list itself needs no key; only this first fetch waits for the user to have one. The keyring
    // is asked off the main thread: a busy keyring never holds up the window.
    UserDefaults *defaults = &m_defaults;
    m_startupKeyLookup = QtConcurrent::run([defaults] { return APIKeyStore::loadAPIKey(tavoKeyAccount, *defaults); });
    const QFuture<std::optional<QString>> lookup = m_startupKeyLookup;
    const QPointer<ChatViewModel> self(this);
    const std::optional<QString> tavoKey = co_await lookup;
    if (self && tavoKey && !tavoKey->isEmpty())
        fetchModels(); // not kept: nothing cancels it
}

void ChatViewModel::tellAboutKeysLeftInOlderSettings()
{
    const std::optional<QString> folder = LegacyDefaultsMigrator::keysLeftBehindIn(m_defaults);
    if (!folder)
        return;
    m_keysLeftBehindNotice =
        QStringLiteral("API keys saved by an earlier version could not be moved into your system keyring, so they were "
                       "not brought over. They are still where that version kept them, in %1, and move the next time "
                       "Ovri starts with a keyring running.")
            .arg(*folder);
    refreshStoredDataNotice();
}

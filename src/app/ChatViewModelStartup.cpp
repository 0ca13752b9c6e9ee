// Start-up of the chat view model: everything its constructor runs, in order.

#include "app/ChatViewModel.h"

#include "core/APIKeyStore.h"
#include "app/LegacyDefaultsMigrator.h"
#include "platform/UserDefaults.h"

namespace {
const QString tavoKeyAccount = QStringLiteral("tavodevs-api-key");
} // namespace

void ChatViewModel::startUp()
{
    // Older settings first, so every read below sees migrated values.
    LegacyDefaultsMigrator::migrateIfNeeded(m_defaults);

    // Not checked against the lists: the next reconciliation replaces a model that is no longer offered.
    if (const QJsonValue selected = m_defaults.value(selectedModelKey); selected.isString())
        setSelectedModel(selected.toString());
    // Through the setter, which writes it back (an empty text after a first start).
    setCustomInstructions(m_defaults.value(customInstructionsKey).toString());

    loadConversations(); // returns at once: the chats are read on a worker and shown when ready
    loadProjects();

    connectModelSources();
    refreshContextLimit();

    // The model list itself needs no key; only this first fetch waits for the user to have one.
    const std::optional<QString> tavoKey = APIKeyStore::loadAPIKey(tavoKeyAccount, m_defaults);
    if (tavoKey && !tavoKey->isEmpty())
        fetchModels(); // not kept: nothing cancels it
}

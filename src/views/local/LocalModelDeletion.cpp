/*
 * Picks the removal path by the record's backend; the Ollama one is started without waiting for
 * its result.
 */
#include "LocalModelDeletion.h"

#include "local/LocalAIManager.h"

void deleteLocalModel(LocalAIManager &manager, const LocalModelRecord &record)
{
    if (record.backend == LocalBackend::ollama)
        QCoro::connect(manager.deleteOllamaModel(record.requestModelId), &manager, [] {});
    else
        manager.removeUserModel(record.id);
}

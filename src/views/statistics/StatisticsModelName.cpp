/*
 * Asks for the nickname first, though the catalogue's name is worked out either way, since
 * value_or evaluates its argument.
 */
#include "views/statistics/StatisticsModelName.h"

#include "providers/ModelPreferencesStore.h"
#include "providers/TavoSupportedModels.h"

QString statisticsModelName(const QString &modelId)
{
    return ModelPreferencesStore::shared().nickname(modelId).value_or(
        TavoSupportedModels::defaultDisplayName(modelId, std::nullopt));
}

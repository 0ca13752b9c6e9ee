#pragma once

#include "core/APIModel.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

// The Tavo service's chat models the application knows, with their display names.
namespace TavoSupportedModels {

// Model id as the service names it → display name.
const QHash<QString, QString> &catalog();
const QSet<QString> &supportedIDs();

// The models whose id is in the catalogue (exact match), in the order given.
QList<APIModel> filterSupported(const QList<APIModel> &models);

// The service's name when it gave a non-empty one, else the catalogue's name, else the id.
QString defaultDisplayName(const QString &modelId, const std::optional<QString> &apiName);

} // namespace TavoSupportedModels

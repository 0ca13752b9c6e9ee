#pragma once

#include "PaletteItem.h"
#include "core/APIModel.h"
#include "core/Conversation.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

// The sources of the search palette's entries, each a plain function of what the stores hold.
namespace PaletteEntries {

// The query as every source compares it: without spaces and tabs at either end, in lower case.
QString normalizedQuery(const QString &searchText);

PaletteItem newChat();
PaletteItem conversation(const Conversation &conversation);

// The six settings pages, or those whose title contains the query.
QList<PaletteItem> settingsResults(const QString &query);

// What the palette knows of a model besides its id and name.
struct ModelNaming {
    std::function<std::optional<QString>(const QString &modelId)> nickname;
    std::function<bool(const QString &modelId)> isLocal;
};

// The first six models whose display name (nickname, else the default name) or id contains the query;
// none for an empty query.
QList<PaletteItem> modelResults(const QList<APIModel> &models, const QString &query, const ModelNaming &naming);

// The three themes when the query is part of "theme", "appearance", "dark" or "light"; the current one is
// ticked.
QList<PaletteItem> themeResults(const QString &query, AppearanceSettings::AppTheme current);

} // namespace PaletteEntries

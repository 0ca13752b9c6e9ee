#pragma once

#include "core/Conversation.h"
#include "chat/MemoryExtractor.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <functional>
#include <variant>

class MemoryStore;

// Reviews saved chats, one request per chat, with the model selected in the chat, and adds the facts the
// model finds to the memory store. The chat view model runs it and shows its texts on the memory page.
namespace MemoryBackfill {

// Where the requests of a backfill with `selectedModel` go, or the text that refuses to start.
std::variant<MemoryExtractor::ExtractionRoute, QString> routeFor(const QString &selectedModel);

// Reviews the chats that have something to read, in order. Before each chat it ends early when
// `stopRequested` says so, the store is full or memory was turned off during the run; a reply that
// arrives after memory was turned off adds nothing. After each chat `reportProgress` gets the progress text.
QCoro::Task<MemoryExtractor::BackfillResult> run(QList<Conversation> conversations,
                                                 MemoryExtractor::ExtractionRoute route, MemoryStore &store,
                                                 std::function<bool()> stopRequested,
                                                 std::function<void(const QString &)> reportProgress);

// The closing text of a run.
QString backfillSummary(const MemoryExtractor::BackfillResult &result);

} // namespace MemoryBackfill

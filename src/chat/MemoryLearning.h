#pragma once

#include "app/ChatMessage.h"
#include "chat/MemoryExtractor.h"

#include <QList>

class MemoryStore;

// Learning after a send: what the user said in the last exchange may hold durable facts about them.
namespace MemoryLearning {

// Starts one background request, to the send's own provider and model, for new facts in the last exchange
// of `messages` (the chat the send belongs to), and stores what comes back. Returns at once; does nothing
// while memory or learning after each exchange is off, or when the exchange has no text on either side.
// Facts that arrive after memory was turned off are dropped.
void learnFromLastExchange(const QList<ChatMessage> &messages, const MemoryExtractor::ExtractionRoute &route,
                           MemoryStore &store);

} // namespace MemoryLearning

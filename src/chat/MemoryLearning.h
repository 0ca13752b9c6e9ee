#pragma once

#include "core/ChatMessage.h"
#include "chat/MemoryExtractor.h"

#include <QCoroTask>
#include <QList>

class MemoryStore;

// Learning after a send: what the user said in the last exchange may hold durable facts about them.
namespace MemoryLearning {

// Sends one request, to the send's own provider and model, for new facts in the last exchange of `messages`
// (the chat the send belongs to), and stores what comes back. Does nothing while memory or learning after
// each exchange is off, when the store is full, or when the exchange has no text on either side. Facts that
// arrive after memory was turned off are dropped. The task runs on by itself: callers need not keep it.
QCoro::Task<void> learnFromLastExchange(QList<ChatMessage> messages, MemoryExtractor::ExtractionRoute route,
                                        MemoryStore &store);

} // namespace MemoryLearning

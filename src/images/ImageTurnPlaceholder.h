#pragma once

#include "core/ChatMessage.h"
#include "core/Conversation.h"

#include <QList>
#include <QString>

// The reply that stands in a chat while its picture is being made.
namespace ImageTurnPlaceholder {

// "Generating image…"
extern const QString text;
// What a placeholder that outlived its turn (the application quit meanwhile) says instead.
extern const QString interruptedText;

// A reply waiting for a picture: this text, no error, no attachment and no streamed reply's start time.
bool isPlaceholder(const ChatMessage &message);

// Turns every placeholder of the chats into the error line interruptedText, copying only the chats that
// hold one; true when any was changed. For the chats read at start-up, where no turn is running.
bool settleInterrupted(QList<Conversation> &conversations);

} // namespace ImageTurnPlaceholder

#pragma once

#include "core/Conversation.h"

#include <QList>

// Chats shaped like the ones people keep, for tests and benchmarks: many short questions and answers,
// some long answers with markdown and code, tool results, attachments, UUIDs and dates in the text, the
// fields a real reply carries (model, timings, token counts), pinned chats, chats in projects. What a store
// costs grows with the number of messages and fields, not with the bytes alone, so a fixture of one
// repeated letter would understate it.
namespace RealisticChats {

// `count` conversations whose stored JSON averages about 1.3 × `bytesEach` each (most hold around
// `bytesEach`, some three times as much). The same seed gives the same chats.
QList<Conversation> make(int count, qsizetype bytesEach, quint32 seed = 1);

// The stored JSON of `conversations` as the settings hold it (compact, dates as seconds since 2001).
QByteArray storedForm(const QList<Conversation> &conversations);

} // namespace RealisticChats

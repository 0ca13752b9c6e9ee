#pragma once

#include "core/JsonFields.h"

#include <QByteArray>
#include <QJsonValue>

struct ChatMessage;
struct Conversation;
struct MessageAttachment;

// JSON text exactly as Qt writes an indented document (QJsonDocument::Indented: four spaces a step, keys in
// their object's order, texts in UTF-8), appended straight to the caller's buffer at any depth: a large
// document written a value at a time needs no document around each value and no copy of its text.
namespace IndentedJsonText {

// Appends `value` as it stands inside a document `depth` steps in: its first line is not indented (it
// follows a key or the indentation the caller wrote), the lines of its members are indented depth + 1 steps.
void append(QByteArray &out, const QJsonValue &value, int depth);

// A record written field by field, exactly as its toJson(record, form) is written, without making that object.
void append(QByteArray &out, const Conversation &chat, DateForm form, int depth);
void append(QByteArray &out, const ChatMessage &message, DateForm form, int depth);
void append(QByteArray &out, const MessageAttachment &attachment, DateForm form, int depth);

} // namespace IndentedJsonText

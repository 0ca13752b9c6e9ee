/*
 * Turns chat messages into JSON and back, and switches the text of a whole message list between
 * its compressed and plain forms. Both writers run through one field list, and both readers
 * through one template, so the two JSON representations of a message keep the same keys. The
 * compressed form stays in memory: JSON carries the text itself. The list functions return a new
 * list and leave the caller's as it was.
 */
#include "core/ChatMessage.h"

#include "core/IndentedJsonFields.h"
#include "core/JsonObjectFields.h"

using namespace JsonFields;

namespace {
// Every field of a message, in ascending key order: the one list its writers share.
template <typename Fields>
void writeFields(Fields &fields, const ChatMessage &message)
{
    fields.field(QLatin1StringView("attachments"), message.attachments);
    fields.field(QLatin1StringView("coldLoadDurationSeconds"), message.coldLoadDurationSeconds);
    // The text goes out in readable form whichever way the message holds it, so compressing a chat
    // in memory does not change its JSON.
    fields.field(QLatin1StringView("content"), message.content.text());
    fields.field(QLatin1StringView("generatedTokenCount"), message.generatedTokenCount);
    fields.field(QLatin1StringView("generationEndTime"), message.generationEndTime);
    fields.field(QLatin1StringView("generationStartTime"), message.generationStartTime);
    fields.field(QLatin1StringView("id"), message.id);
    fields.field(QLatin1StringView("isError"), message.isError);
    fields.field(QLatin1StringView("isGeneratedImage"), message.isGeneratedImage);
    fields.field(QLatin1StringView("isToolResult"), message.isToolResult);
    fields.field(QLatin1StringView("isUser"), message.isUser);
    fields.field(QLatin1StringView("localMemoryBytes"), message.localMemoryBytes);
    fields.field(QLatin1StringView("modelId"), message.modelId);
    fields.field(QLatin1StringView("modelName"), message.modelName);
    fields.field(QLatin1StringView("timestamp"), message.timestamp);
    fields.field(QLatin1StringView("wasColdLoad"), message.wasColdLoad);
}
} // namespace

namespace {
// Applies `change` to each text but takes the result only where the form differs, so `change` must
// alter the form and never the wording: a reworded text in the same form would be dropped. With
// three messages of which one is already compressed, compressing replaces at most the other two.
template <typename Change>
QList<ChatMessage> withEachText(const QList<ChatMessage> &messages, Change change)
{
    // This copy shares its storage with `messages` until the first write below detaches it, so a
    // pass that changes nothing copies no message.
    QList<ChatMessage> changed = messages;
    bool anyChanged = false;
    for (qsizetype i = 0; i < messages.size(); ++i) {
        MessageText text = change(messages.at(i).content);
        if (text.isCompressed() == messages.at(i).content.isCompressed())
            continue;
        changed[i].content = std::move(text);
        anyChanged = true;
    }
    // An unchanged list still shares the caller's storage, which ConversationFiles tests with
    // isSharedWith when it compares chats.
    return anyChanged ? changed : messages;
}
} // namespace

QList<ChatMessage> withCompressedText(const QList<ChatMessage> &messages)
{
    // A text that stays plain here counts as unchanged, and its message is left alone.
    return withEachText(messages, [](const MessageText &text) { return text.compressed(); });
}

QList<ChatMessage> withPlainText(const QList<ChatMessage> &messages)
{
    return withEachText(messages, [](const MessageText &text) { return text.plain(); });
}

QJsonObject toJson(const ChatMessage &message, DateForm form)
{
    JsonObjectFields fields(form);
    writeFields(fields, message);
    return fields.take();
}

void IndentedJsonText::append(QByteArray &out, const ChatMessage &message, DateForm form, int depth)
{
    IndentedJsonFields fields(out, form, depth);
    writeFields(fields, message);
    // Closes the object, so it has to follow the last field.
    fields.finish();
}

namespace {
// The same fields from either kind of object.
template <typename Object>
ChatMessage chatMessageFrom(const Object &object, DateForm form)
{
    // Each field is named here, so the struct's defaults for id and timestamp play no part: a
    // stored message lacking either is an error, not a message with a fresh UUID and the current
    // time. Optional fields keep absence apart from false or zero.
    return ChatMessage{
        .id = requiredUuid(object, QStringLiteral("id")),
        .content = requiredString(object, QStringLiteral("content")),
        .isUser = requiredBool(object, QStringLiteral("isUser")),
        .timestamp = requiredDate(object, QStringLiteral("timestamp"), form),
        .isError = requiredBool(object, QStringLiteral("isError")),
        .modelId = optionalString(object, QStringLiteral("modelId")),
        .modelName = optionalString(object, QStringLiteral("modelName")),
        .attachments = requiredList<MessageAttachment>(object, QStringLiteral("attachments"), form),
        .generationStartTime = optionalDate(object, QStringLiteral("generationStartTime"), form),
        .generationEndTime = optionalDate(object, QStringLiteral("generationEndTime"), form),
        .generatedTokenCount = requiredInt64(object, QStringLiteral("generatedTokenCount")),
        .isToolResult = optionalBool(object, QStringLiteral("isToolResult")),
        .wasColdLoad = optionalBool(object, QStringLiteral("wasColdLoad")),
        .coldLoadDurationSeconds = optionalDouble(object, QStringLiteral("coldLoadDurationSeconds")),
        .localMemoryBytes = optionalInt64(object, QStringLiteral("localMemoryBytes")),
        .isGeneratedImage = optionalBool(object, QStringLiteral("isGeneratedImage")),
    };
}
} // namespace

template <>
ChatMessage fromJson<ChatMessage>(const QJsonObject &object, DateForm form)
{
    return chatMessageFrom(object, form);
}

// ConversationFiles reads stored chats through this overload, and compresses the texts afterwards
// with withCompressedText.
template <>
ChatMessage fromJson<ChatMessage>(const InPlaceJsonValue &object, DateForm form)
{
    return chatMessageFrom(object, form);
}

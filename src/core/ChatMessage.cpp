#include "core/ChatMessage.h"

using namespace JsonFields;

QJsonObject toJson(const ChatMessage &message, DateForm form)
{
    QJsonObject object{
        {QStringLiteral("id"), uuidText(message.id)},
        {QStringLiteral("content"), message.content},
        {QStringLiteral("isUser"), message.isUser},
        {QStringLiteral("timestamp"), dateValue(message.timestamp, form)},
        {QStringLiteral("isError"), message.isError},
        {QStringLiteral("attachments"), arrayOf(message.attachments, form)},
        {QStringLiteral("generatedTokenCount"), message.generatedTokenCount},
    };
    insertOptional(object, QStringLiteral("modelId"), message.modelId);
    insertOptional(object, QStringLiteral("modelName"), message.modelName);
    insertOptional(object, QStringLiteral("generationStartTime"), message.generationStartTime, form);
    insertOptional(object, QStringLiteral("generationEndTime"), message.generationEndTime, form);
    insertOptional(object, QStringLiteral("isToolResult"), message.isToolResult);
    insertOptional(object, QStringLiteral("wasColdLoad"), message.wasColdLoad);
    insertOptional(object, QStringLiteral("coldLoadDurationSeconds"), message.coldLoadDurationSeconds);
    insertOptional(object, QStringLiteral("localMemoryBytes"), message.localMemoryBytes);
    insertOptional(object, QStringLiteral("isGeneratedImage"), message.isGeneratedImage);
    return object;
}

namespace {
// The same fields from either kind of object.
template <typename Object>
ChatMessage chatMessageFrom(const Object &object, DateForm form)
{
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

template <>
ChatMessage fromJson<ChatMessage>(const InPlaceJsonValue &object, DateForm form)
{
    return chatMessageFrom(object, form);
}

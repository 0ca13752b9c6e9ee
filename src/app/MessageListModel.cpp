#include "app/MessageListModel.h"

#include "app/ViewValues.h"

QHash<int, QByteArray> MessageListModel::roleNames() const
{
    return {
        {IdRole, "id"},
        {ContentRole, "content"},
        {IsUserRole, "isUser"},
        {TimestampRole, "timestamp"},
        {IsErrorRole, "isError"},
        {ModelIdRole, "modelId"},
        {ModelNameRole, "modelName"},
        {AttachmentsRole, "attachments"},
        {GenerationStartTimeRole, "generationStartTime"},
        {GenerationEndTimeRole, "generationEndTime"},
        {GeneratedTokenCountRole, "generatedTokenCount"},
        {IsToolResultRole, "isToolResult"},
        {WasColdLoadRole, "wasColdLoad"},
        {ColdLoadDurationSecondsRole, "coldLoadDurationSeconds"},
        {LocalMemoryBytesRole, "localMemoryBytes"},
        {IsGeneratedImageRole, "isGeneratedImage"},
    };
}

QVariant MessageListModel::roleValue(const ChatMessage &message, int role) const
{
    using ViewValues::of;
    switch (role) {
    case IdRole: return of(message.id);
    case ContentRole: return message.content;
    case IsUserRole: return message.isUser;
    case TimestampRole: return message.timestamp;
    case IsErrorRole: return message.isError;
    case ModelIdRole: return of(message.modelId);
    case ModelNameRole: return of(message.modelName);
    case AttachmentsRole: return of(message.attachments);
    case GenerationStartTimeRole: return of(message.generationStartTime);
    case GenerationEndTimeRole: return of(message.generationEndTime);
    case GeneratedTokenCountRole: return message.generatedTokenCount;
    case IsToolResultRole: return message.toolResult();
    case WasColdLoadRole: return message.wasColdLoad.value_or(false);
    case ColdLoadDurationSecondsRole: return of(message.coldLoadDurationSeconds);
    case LocalMemoryBytesRole: return of(message.localMemoryBytes);
    case IsGeneratedImageRole: return message.generatedImage();
    }
    return QVariant();
}

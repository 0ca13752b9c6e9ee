/*
 * Turns each ChatMessage into named roles for the transcript. Plain fields are passed on by
 * roleValue, while the cell kind and the statistics caption are worked out at each read. The
 * caption also depends on the token-speed setting and the local model records, which live outside
 * the messages, so the constructor listens to both and has the captions of all rows read again
 * when either changes.
 */
#include "app/MessageListModel.h"

#include "app/AppearanceSettings.h"
#include "app/MessageStatsCaption.h"
#include "app/ViewValues.h"
#include "local/LocalAIManager.h"

namespace {

// The order of the tests decides: a tool result is shown as one even if it is also flagged as the
// user's, and an error wins over a generated image.
QString cellKind(const ChatMessage &message)
{
    if (message.toolResult())
        return QStringLiteral("toolResults");
    if (message.isUser)
        return QStringLiteral("user");
    if (message.isError)
        return QStringLiteral("error");
    return message.generatedImage() ? QStringLiteral("image") : QStringLiteral("text");
}

QVariant statsCaption(const ChatMessage &message)
{
    // Stays empty when the message names no model or LocalAIManager has no record of it; the
    // caption then leaves out the runner.
    std::optional<LocalBackend> backend;
    if (message.modelId) {
        if (const auto record = LocalAIManager::shared().record(*message.modelId))
            backend = record->backend;
    }
    return ViewValues::of(MessageStatsCaption::text(message, backend, AppearanceSettings::shared().showTokenSpeed()));
}

} // namespace

MessageListModel::MessageListModel(QObject *parent)
    : KeyedListModel(parent)
{
    // With this model as the receiver, Qt drops both connections when it is destroyed, though the
    // senders are shared objects.
    connect(&AppearanceSettings::shared(), &AppearanceSettings::showTokenSpeedChanged, this,
            &MessageListModel::refreshStatsCaptions);
    connect(&LocalAIManager::shared(), &LocalAIManager::modelsChanged, this, &MessageListModel::refreshStatsCaptions);
}

void MessageListModel::refreshStatsCaptions()
{
    // An empty list has no first or last row to name. Passing only the caption role spares views
    // from reading the other roles again.
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1), {StatsCaptionRole});
}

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
        {KindRole, "kind"},
        {StatsCaptionRole, "statsCaption"},
    };
}

// Optional fields go through ViewValues::of to become a QVariant.
QVariant MessageListModel::roleValue(const ChatMessage &message, int role) const
{
    using ViewValues::of;
    switch (role) {
    case IdRole: return of(message.id);
    case ContentRole: return message.content.text();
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
    // An unset flag reads as false, so a view cannot tell "not known" from "was not a cold load".
    case WasColdLoadRole: return message.wasColdLoad.value_or(false);
    case ColdLoadDurationSecondsRole: return of(message.coldLoadDurationSeconds);
    case LocalMemoryBytesRole: return of(message.localMemoryBytes);
    case IsGeneratedImageRole: return message.generatedImage();
    case KindRole: return cellKind(message);
    case StatsCaptionRole: return statsCaption(message);
    }
    // Reached for roles outside the enum, such as Qt::DisplayRole.
    return QVariant();
}

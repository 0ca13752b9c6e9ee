#pragma once

#include "core/ChatMessage.h"
#include "core/KeyedListModel.h"

// The messages of the open chat as the transcript shows them; a streamed reply changes only its own row.
class MessageListModel final : public KeyedListModel<ChatMessage> {
public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        ContentRole,
        IsUserRole,
        TimestampRole,
        IsErrorRole,
        ModelIdRole,
        ModelNameRole,
        AttachmentsRole,
        GenerationStartTimeRole,
        GenerationEndTimeRole,
        GeneratedTokenCountRole,
        IsToolResultRole,
        WasColdLoadRole,
        ColdLoadDurationSecondsRole,
        LocalMemoryBytesRole,
        IsGeneratedImageRole,
        KindRole,         // the cell a message gets: "toolResults", "user", "error", "image" or "text"
        StatsCaptionRole, // a reply's statistics caption, or null
    };

    explicit MessageListModel(QObject *parent = nullptr);
    QHash<int, QByteArray> roleNames() const override;

protected:
    QVariant roleValue(const ChatMessage &message, int role) const override;

private:
    void refreshStatsCaptions();
};

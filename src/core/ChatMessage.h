#pragma once

#include "core/JsonFields.h"
#include "core/MessageAttachment.h"
#include "core/MessageText.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

// One message of a chat. A message made without an id or timestamp gets a fresh UUID and the current time.
struct ChatMessage {
    QUuid id = QUuid::createUuid();
    MessageText content{};
    bool isUser = false;
    QDateTime timestamp = QDateTime::currentDateTimeUtc();
    bool isError = false;
    std::optional<QString> modelId{};
    std::optional<QString> modelName{};
    QList<MessageAttachment> attachments{};
    std::optional<QDateTime> generationStartTime{};
    std::optional<QDateTime> generationEndTime{};
    qint64 generatedTokenCount = 0;
    // Tool-results and preview-errors messages: written by the application, sent to models as "user".
    std::optional<bool> isToolResult{};
    std::optional<bool> wasColdLoad{};
    std::optional<double> coldLoadDurationSeconds{};
    std::optional<qint64> localMemoryBytes{};
    std::optional<bool> isGeneratedImage{};

    bool operator==(const ChatMessage &) const = default;

    // Absent flags read as false.
    bool toolResult() const { return isToolResult.value_or(false); }
    bool generatedImage() const { return isGeneratedImage.value_or(false); }
};

// The same messages with their text compressed where that saves memory, as a chat the user is not reading
// keeps them; the list itself when nothing changes.
QList<ChatMessage> withCompressedText(const QList<ChatMessage> &messages);
// The same messages with their text as it is, as the open chat's rows read it; the list itself when nothing
// changes.
QList<ChatMessage> withPlainText(const QList<ChatMessage> &messages);

QJsonObject toJson(const ChatMessage &message, DateForm form = DateForm::SecondsSince2001);
template <>
ChatMessage fromJson<ChatMessage>(const QJsonObject &object, DateForm form);
template <>
ChatMessage fromJson<ChatMessage>(const InPlaceJsonValue &object, DateForm form);

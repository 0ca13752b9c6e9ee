#pragma once

#include "core/JsonFields.h"

#include <QString>
#include <QUuid>

enum class AttachmentKind { image, file };

inline constexpr JsonFields::EnumTable<AttachmentKind, 2> attachmentKindNames{{
    {AttachmentKind::image, QLatin1String("image")},
    {AttachmentKind::file, QLatin1String("file")},
}};

// A file or image attached to a message. The bytes live in the Attachments folder under `storedFileName`.
struct MessageAttachment {
    QUuid id{};
    QString fileName{};       // the name shown to the user
    AttachmentKind kind = AttachmentKind::file;
    QString storedFileName{}; // upper-case UUID, "-", suffix: the copy inside Attachments

    bool operator==(const MessageAttachment &) const = default;
};

QJsonObject toJson(const MessageAttachment &attachment, DateForm form = DateForm::SecondsSince2001);
template <>
MessageAttachment fromJson<MessageAttachment>(const QJsonObject &object, DateForm form);
template <>
MessageAttachment fromJson<MessageAttachment>(const InPlaceJsonValue &object, DateForm form);

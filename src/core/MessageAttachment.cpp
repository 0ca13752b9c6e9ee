/*
 * Turns an attachment into JSON and back, with two forms on each side: a JSON object or indented
 * text appended to a buffer when writing, a QJsonObject or an InPlaceJsonValue when reading. One
 * template per direction names the fields, and the public functions only choose the type it runs
 * on. A field added to the struct therefore has to be added to both templates to survive a round
 * trip.
 */
#include "core/MessageAttachment.h"

#include "core/IndentedJsonFields.h"
#include "core/JsonObjectFields.h"

using namespace JsonFields;

namespace {
// Every field of an attachment, in ascending key order: the one list its writers share.
template <typename Fields>
void writeFields(Fields &fields, const MessageAttachment &attachment)
{
    fields.field(QLatin1StringView("fileName"), attachment.fileName);
    fields.field(QLatin1StringView("id"), attachment.id);
    fields.field(QLatin1StringView("kind"), enumText(attachmentKindNames, attachment.kind));
    fields.field(QLatin1StringView("storedFileName"), attachment.storedFileName);
}
} // namespace

QJsonObject toJson(const MessageAttachment &attachment, DateForm form)
{
    JsonObjectFields fields(form);
    writeFields(fields, attachment);
    return fields.take();
}

void IndentedJsonText::append(QByteArray &out, const MessageAttachment &attachment, DateForm form, int depth)
{
    IndentedJsonFields fields(out, form, depth);
    writeFields(fields, attachment);
    fields.finish();
}

namespace {
// The same fields from either kind of object.
template <typename Object>
MessageAttachment attachmentFrom(const Object &object, DateForm)
{
    // Designated initialisers must follow the struct's declaration order, so this order differs
    // from the ascending key order used for writing.
    return MessageAttachment{
        .id = requiredUuid(object, QStringLiteral("id")),
        .fileName = requiredString(object, QStringLiteral("fileName")),
        .kind = requiredEnum(object, QStringLiteral("kind"), attachmentKindNames),
        .storedFileName = requiredString(object, QStringLiteral("storedFileName")),
    };
}
} // namespace

template <>
MessageAttachment fromJson<MessageAttachment>(const QJsonObject &object, DateForm form)
{
    // An attachment holds no date, so `form` changes nothing here.
    return attachmentFrom(object, form);
}

template <>
MessageAttachment fromJson<MessageAttachment>(const InPlaceJsonValue &object, DateForm form)
{
    return attachmentFrom(object, form);
}

/*
 * Writes a model record to a JSON object and reads it back under the same keys, so a key changed
 * on one side has to change on the other.
 */
#include "local/LocalModelRecord.h"

using namespace JsonFields;

QJsonObject toJson(const LocalModelRecord &record, DateForm form)
{
    // These five are written for every record because fromJson() reads them as required. The
    // backend is stored as its raw value, "llamaCpp", which is not the id prefix "llamacpp";
    // renaming a raw value would cut off records already stored.
    QJsonObject object{
        {"id", record.id},
        {"requestModelId", record.requestModelId},
        {"backend", rawValue(record.backend)},
        {"displayName", record.displayName},
        {"detail", record.detail},
    };
    insertOptional(object, "source", record.source);
    insertOptional(object, "isFile", record.isFile);
    // The one field that depends on `form`: reading has to use the same form as writing, or the
    // date is misread.
    insertOptional(object, "addedAt", record.addedAt, form);
    insertOptional(object, "paramSize", record.paramSize);
    insertOptional(object, "quantization", record.quantization);
    insertOptional(object, "family", record.family);
    insertOptional(object, "contextLength", record.contextLength);
    insertOptional(object, "isImageGeneration", record.isImageGeneration);
    return object;
}

template <>
LocalModelRecord fromJson<LocalModelRecord>(const QJsonObject &object, DateForm form)
{
    // Designated initializers must follow the order in which the struct declares its fields, so a
    // new field goes in the same place in both.
    return LocalModelRecord{
        .id = requiredString(object, "id"),
        .requestModelId = requiredString(object, "requestModelId"),
        .backend = requiredParsed(object, "backend", localBackendFromRawValue),
        .displayName = requiredString(object, "displayName"),
        .detail = requiredString(object, "detail"),
        .source = optionalString(object, "source"),
        .isFile = optionalBool(object, "isFile"),
        .addedAt = optionalDate(object, "addedAt", form),
        .paramSize = optionalString(object, "paramSize"),
        .quantization = optionalString(object, "quantization"),
        .family = optionalString(object, "family"),
        .contextLength = optionalInt64(object, "contextLength"),
        .isImageGeneration = optionalBool(object, "isImageGeneration"),
    };
}

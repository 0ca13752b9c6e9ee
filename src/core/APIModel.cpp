/*
 * Maps one model and the list envelope around it to and from JSON, and hashes a model by chaining
 * a seed through its fields. Decoding needs an id, while the other three fields may be absent.
 */
#include "core/APIModel.h"

using namespace JsonFields;

namespace {
size_t hashOptional(const std::optional<QString> &value, size_t seed) noexcept
{
    // The presence flag is hashed along with the text, so an absent tier and an empty one feed
    // different input.
    return value ? qHashMulti(seed, true, *value) : qHashMulti(seed, false);
}
} // namespace

size_t qHash(const APIModel &model, size_t seed) noexcept
{
    // Each result seeds the next call, so a text moved from name to type is hashed under another
    // seed.
    seed = qHash(model.id, seed);
    seed = hashOptional(model.name, seed);
    seed = hashOptional(model.type, seed);
    return hashOptional(model.tier, seed);
}

QJsonObject toJson(const APIModel &model, DateForm)
{
    QJsonObject object{{QStringLiteral("id"), model.id}};
    insertOptional(object, QStringLiteral("name"), model.name);
    insertOptional(object, QStringLiteral("type"), model.type);
    insertOptional(object, QStringLiteral("tier"), model.tier);
    return object;
}

template <>
APIModel fromJson<APIModel>(const QJsonObject &object, DateForm)
{
    return APIModel{
        .id = requiredString(object, QStringLiteral("id")),
        .name = optionalString(object, QStringLiteral("name")),
        .type = optionalString(object, QStringLiteral("type")),
        .tier = optionalString(object, QStringLiteral("tier")),
    };
}

QJsonObject toJson(const APIModelResponse &response, DateForm form)
{
    return QJsonObject{{QStringLiteral("data"), arrayOf(response.data, form)}};
}

template <>
APIModelResponse fromJson<APIModelResponse>(const QJsonObject &object, DateForm form)
{
    return APIModelResponse{.data = requiredList<APIModel>(object, QStringLiteral("data"), form)};
}

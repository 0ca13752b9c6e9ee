#include "stats/StatisticsRecords.h"

using namespace JsonFields;

namespace {
const QString idKey = QStringLiteral("id");
const QString dateKey = QStringLiteral("date");
const QString modelIdKey = QStringLiteral("modelId");
const QString tokensKey = QStringLiteral("tokens");
const QString tokensPerSecondKey = QStringLiteral("tokensPerSecond");
const QString latencyKey = QStringLiteral("latencySeconds");
const QString tokenCountKey = QStringLiteral("tokenCount");
} // namespace

QJsonObject toJson(const PromptEvent &event, DateForm form)
{
    return QJsonObject{
        {idKey, uuidText(event.id)},
        {dateKey, dateValue(event.date, form)},
        {modelIdKey, event.modelId},
    };
}

QJsonObject toJson(const TokenUsageEvent &event, DateForm form)
{
    return QJsonObject{
        {idKey, uuidText(event.id)},
        {dateKey, dateValue(event.date, form)},
        {modelIdKey, event.modelId},
        {tokensKey, event.tokens},
    };
}

QJsonObject toJson(const ModelSpeedSample &sample, DateForm form)
{
    return QJsonObject{
        {idKey, uuidText(sample.id)},
        {dateKey, dateValue(sample.date, form)},
        {modelIdKey, sample.modelId},
        {tokensPerSecondKey, sample.tokensPerSecond},
        {latencyKey, sample.latencySeconds},
        {tokenCountKey, sample.tokenCount},
    };
}

namespace {
// The same fields from either kind of object.
template <typename Object>
PromptEvent promptEventFrom(const Object &object, DateForm form)
{
    return PromptEvent{
        .id = requiredUuid(object, idKey),
        .date = requiredDate(object, dateKey, form),
        .modelId = requiredString(object, modelIdKey),
    };
}

template <typename Object>
TokenUsageEvent tokenUsageEventFrom(const Object &object, DateForm form)
{
    return TokenUsageEvent{
        .id = requiredUuid(object, idKey),
        .date = requiredDate(object, dateKey, form),
        .modelId = requiredString(object, modelIdKey),
        .tokens = requiredInt64(object, tokensKey),
    };
}

template <typename Object>
ModelSpeedSample modelSpeedSampleFrom(const Object &object, DateForm form)
{
    return ModelSpeedSample{
        .id = requiredUuid(object, idKey),
        .date = requiredDate(object, dateKey, form),
        .modelId = requiredString(object, modelIdKey),
        .tokensPerSecond = requiredDouble(object, tokensPerSecondKey),
        .latencySeconds = requiredDouble(object, latencyKey),
        .tokenCount = requiredInt64(object, tokenCountKey),
    };
}
} // namespace

template <>
PromptEvent fromJson<PromptEvent>(const QJsonObject &object, DateForm form)
{
    return promptEventFrom(object, form);
}

template <>
PromptEvent fromJson<PromptEvent>(const InPlaceJsonValue &object, DateForm form)
{
    return promptEventFrom(object, form);
}

template <>
TokenUsageEvent fromJson<TokenUsageEvent>(const QJsonObject &object, DateForm form)
{
    return tokenUsageEventFrom(object, form);
}

template <>
TokenUsageEvent fromJson<TokenUsageEvent>(const InPlaceJsonValue &object, DateForm form)
{
    return tokenUsageEventFrom(object, form);
}

template <>
ModelSpeedSample fromJson<ModelSpeedSample>(const QJsonObject &object, DateForm form)
{
    return modelSpeedSampleFrom(object, form);
}

template <>
ModelSpeedSample fromJson<ModelSpeedSample>(const InPlaceJsonValue &object, DateForm form)
{
    return modelSpeedSampleFrom(object, form);
}

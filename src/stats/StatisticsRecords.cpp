/*
 * Converts the three kinds of statistics record to JSON and back. Writing has one overload for
 * each type. Reading accepts two kinds of object, and both specialisations for a type forward to
 * one template, so they ask for the same fields. Overloads of modelIdFrom cover the one place
 * where the two kinds are read differently.
 */
#include "stats/StatisticsRecords.h"

#include <array>

using namespace JsonFields;

namespace {
// Writers and readers share these names; changing one would leave records already stored without a
// field that the readers require.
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

// Compares whole minutes on the clock, not the distance in time: 12:00:05 and 12:00:59 share a
// record, while 12:00:59 and 12:01:00 don't.
bool sharesTokenRecord(const TokenUsageEvent &record, const QString &modelId, const QDateTime &date)
{
    constexpr qint64 msecsPerMinute = 60 * 1000;
    const auto minuteOf = [](const QDateTime &time) {
        const qint64 msecs = time.toMSecsSinceEpoch();
        // Division rounds toward zero, so times before 1970 need the correction: -1 ms gives 0
        // with remainder -1, hence minute -1. Without it the minutes on both sides of the epoch
        // would count as one.
        return msecs / msecsPerMinute - (msecs % msecsPerMinute < 0 ? 1 : 0);
    };
    return record.modelId == modelId && minuteOf(record.date) == minuteOf(date);
}

namespace {
QString modelIdFrom(const QJsonObject &object)
{
    return requiredString(object, modelIdKey);
}

// A long history names a few models over and over: equal ids read one after another on a thread share one
// text, so the history holds a copy of each model's id instead of one for every event.
QString modelIdFrom(const InPlaceJsonValue &object)
{
    // Without plain bytes to view, requiredString settles the outcome and nothing is remembered.
    const std::optional<QByteArrayView> bytes = object.value(modelIdKey).plainTextBytes();
    if (!bytes)
        return requiredString(object, modelIdKey);
    struct Known {
        QByteArray bytes;
        QString text;
    };
    constexpr size_t remembered = 4;
    // One set for each thread, so no lock is needed. Slots not yet filled match an empty id and
    // return an empty text, which is the right answer for it.
    thread_local std::array<Known, remembered> recent;
    thread_local size_t oldest = 0;
    for (const Known &known : recent) {
        if (known.bytes == *bytes)
            return known.text;
    }
    // Slots are replaced in turn, and a hit doesn't renew one: after A, B, C and D, a fifth id
    // replaces A, and the next new one replaces B even if B was just used.
    Known &replaced = recent[oldest];
    oldest = (oldest + 1) % remembered;
    // The bytes are copied because the slot outlives the JSON text that the view points into.
    replaced = Known{bytes->toByteArray(), QString::fromUtf8(*bytes)};
    return replaced.text;
}

// The same fields from either kind of object.
template <typename Object>
PromptEvent promptEventFrom(const Object &object, DateForm form)
{
    // Designated initialisers must follow the struct's member order, and they are evaluated in
    // that order.
    return PromptEvent{
        .id = requiredUuid(object, idKey),
        .date = requiredDate(object, dateKey, form),
        .modelId = modelIdFrom(object),
    };
}

template <typename Object>
TokenUsageEvent tokenUsageEventFrom(const Object &object, DateForm form)
{
    return TokenUsageEvent{
        .id = requiredUuid(object, idKey),
        .date = requiredDate(object, dateKey, form),
        .modelId = modelIdFrom(object),
        .tokens = requiredInt64(object, tokensKey),
    };
}

template <typename Object>
ModelSpeedSample modelSpeedSampleFrom(const Object &object, DateForm form)
{
    return ModelSpeedSample{
        .id = requiredUuid(object, idKey),
        .date = requiredDate(object, dateKey, form),
        .modelId = modelIdFrom(object),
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

// Takes the modelIdFrom overload that shares texts; the QJsonObject version above doesn't.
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

// A new field belongs in toJson and modelSpeedSampleFrom; both specialisations then read it.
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

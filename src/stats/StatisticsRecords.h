#pragma once

#include "core/JsonFields.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

// The three kinds of stored usage records. Each is kept as a JSON object with exactly its fields' keys.

// One prompt sent by the user; `modelId` may be empty.
struct PromptEvent {
    QUuid id{};
    QDateTime date{};
    QString modelId{};

    bool operator==(const PromptEvent &) const = default;
};

// The estimated tokens of streamed reply text, for the model then generating: of one piece, or of the
// pieces of one model within one minute (see sharesTokenRecord).
struct TokenUsageEvent {
    QUuid id{};
    QDateTime date{};
    QString modelId{};
    qint64 tokens = 0;

    bool operator==(const TokenUsageEvent &) const = default;
};

// Whether a piece by `modelId` at `date` adds its tokens to `record` instead of making a record of its own:
// the same model within the same minute. No figure tells such pieces apart: each counts tokens over whole
// local days (a range, a day, a model), and a minute never straddles the start of a local day, since time
// zones are offset from UTC by whole minutes.
bool sharesTokenRecord(const TokenUsageEvent &record, const QString &modelId, const QDateTime &date);

// The speed of one finished reply.
struct ModelSpeedSample {
    QUuid id{};
    QDateTime date{};
    QString modelId{};
    double tokensPerSecond = 0;
    double latencySeconds = 0;
    qint64 tokenCount = 0;

    bool operator==(const ModelSpeedSample &) const = default;
};

QJsonObject toJson(const PromptEvent &event, DateForm form = DateForm::SecondsSince2001);
QJsonObject toJson(const TokenUsageEvent &event, DateForm form = DateForm::SecondsSince2001);
QJsonObject toJson(const ModelSpeedSample &sample, DateForm form = DateForm::SecondsSince2001);
template <>
PromptEvent fromJson<PromptEvent>(const QJsonObject &object, DateForm form);
template <>
TokenUsageEvent fromJson<TokenUsageEvent>(const QJsonObject &object, DateForm form);
template <>
ModelSpeedSample fromJson<ModelSpeedSample>(const QJsonObject &object, DateForm form);
// Hundreds of thousands of events are read at start: in place.
template <>
PromptEvent fromJson<PromptEvent>(const InPlaceJsonValue &object, DateForm form);
template <>
TokenUsageEvent fromJson<TokenUsageEvent>(const InPlaceJsonValue &object, DateForm form);
template <>
ModelSpeedSample fromJson<ModelSpeedSample>(const InPlaceJsonValue &object, DateForm form);

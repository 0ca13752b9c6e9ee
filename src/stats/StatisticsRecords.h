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

// The estimated tokens of one streamed piece of reply text, for the model then generating.
struct TokenUsageEvent {
    QUuid id{};
    QDateTime date{};
    QString modelId{};
    qint64 tokens = 0;

    bool operator==(const TokenUsageEvent &) const = default;
};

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

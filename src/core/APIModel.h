#pragma once

#include "core/JsonFields.h"

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

// One selectable model, whatever provides it: the Tavo service, a custom provider, a local runner or an
// image back end.
struct APIModel {
    QString id{};                  // unique within one provider's list
    std::optional<QString> name{}; // display name given by the provider
    std::optional<QString> type{}; // "text" or "image", any case; absent counts as "text" in chat lists
    std::optional<QString> tier{}; // price class, such as "premium" or "free"

    bool operator==(const APIModel &) const = default;
};

// Hashes all four fields; an absent field hashes differently from any present value.
size_t qHash(const APIModel &model, size_t seed = 0) noexcept;

template <>
struct std::hash<APIModel> {
    size_t operator()(const APIModel &model) const noexcept { return qHash(model); }
};

QJsonObject toJson(const APIModel &model, DateForm form = DateForm::SecondsSince2001);
template <>
APIModel fromJson<APIModel>(const QJsonObject &object, DateForm form);

// The envelope of the Tavo service's model list: {"data": [APIModel...]}; other members are ignored.
struct APIModelResponse {
    QList<APIModel> data{};

    bool operator==(const APIModelResponse &) const = default;
};

QJsonObject toJson(const APIModelResponse &response, DateForm form = DateForm::SecondsSince2001);
template <>
APIModelResponse fromJson<APIModelResponse>(const QJsonObject &object, DateForm form);

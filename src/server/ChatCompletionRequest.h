#pragma once

#include "providers/HistoryTurn.h"

#include <QByteArray>
#include <QJsonArray>
#include <QList>
#include <QString>
#include <variant>

// The body of an OpenAI-style chat-completions request as the local API server reads it.
namespace ChatCompletionRequest {

struct Request {
    QString model; // never empty
    QList<HistoryTurn> turns; // at least one
    bool stream = false; // "stream" is exactly true

    bool operator==(const Request &) const = default;
};

// The request, or the message of the 400 answer it gets.
std::variant<Request, QString> decode(const QByteArray &body);

// One turn per usable message of a "messages" array, in order.
QList<HistoryTurn> history(const QJsonArray &messages);

} // namespace ChatCompletionRequest

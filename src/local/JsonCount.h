#pragma once

#include <QJsonValue>
#include <optional>

// Counts (bytes, downloads) as the model services write them in JSON.
namespace JsonCount {

// A number from 0 up to 2^53 (every whole number a JSON number holds exactly), its fraction cut off;
// nothing for any other value.
std::optional<qint64> of(const QJsonValue &value);

// a + b of two counts, held at the largest qint64 where the sum would pass it.
qint64 sum(qint64 a, qint64 b);

} // namespace JsonCount

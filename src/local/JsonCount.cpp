/*
 * Reads JSON numbers as bounded counts and adds them without overflow, so size totals stay
 * non-negative.
 */
#include "local/JsonCount.h"

#include <limits>

namespace JsonCount {

std::optional<qint64> of(const QJsonValue &value)
{
    constexpr double largest = 9007199254740992.0; // 2^53
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // Written as a negated range so that NaN, which fails both comparisons, is rejected as well.
    if (!(number >= 0 && number <= largest))
        return std::nullopt;
    return qint64(number);
}

qint64 sum(qint64 a, qint64 b)
{
    qint64 total = 0;
    return qAddOverflow(a, b, &total) ? std::numeric_limits<qint64>::max() : total;
}

} // namespace JsonCount

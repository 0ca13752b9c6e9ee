/*
 * Estimates the price of model usage from fixed tables and turns an amount into display text. A
 * price listed for the exact id wins over the tier, and whatever neither settles gets the default
 * price.
 */
#include "providers/ModelPricingStore.h"

#include <QHash>

namespace {

const QHash<QString, double> &overrides()
{
    static const QHash<QString, double> prices = {
        {QStringLiteral("gpt-5.5"), 0.02},         {QStringLiteral("opus-4.8"), 0.018},
        {QStringLiteral("opus-4.7"), 0.018},       {QStringLiteral("opus-4.6"), 0.015},
        {QStringLiteral("grok-4.3"), 0.012},       {QStringLiteral("gemini-3.1-pro"), 0.01},
        {QStringLiteral("gemini-3-pro"), 0.01},    {QStringLiteral("sonnet-4.6"), 0.009},
        {QStringLiteral("sonnet-4.5"), 0.008},     {QStringLiteral("haiku-4.5"), 0.003},
        {QStringLiteral("deepseek-v4-pro"), 0.008}, {QStringLiteral("gpt-5.4"), 0.006},
        {QStringLiteral("gpt-5.4-mini"), 0.002},   {QStringLiteral("gpt-5.4-nano"), 0.001},
    };
    return prices;
}

constexpr double kDefaultPrice = 0.005;

} // namespace

namespace ModelPricingStore {

// The id is compared exactly, capitals included, but the tier is not: "Premium" works. "opus-4.8"
// costs 0.018 even with the tier "free".
double costPer1KTokens(const QString &modelId, const std::optional<QString> &tier)
{
    if (const auto known = overrides().constFind(modelId); known != overrides().constEnd())
        return *known;
    if (!tier)
        return kDefaultPrice;
    const QString lowered = tier->toLower();
    if (lowered == QLatin1String("premium"))
        return 0.015;
    if (lowered == QLatin1String("free"))
        return 0;
    return kDefaultPrice;
}

QString formatCost(double dollars)
{
    // Zero and negative amounts end here too.
    if (dollars < 0.0001)
        return QStringLiteral("< $0.0001");
    // 0.0042 becomes "$0.0042" and 0.0123 becomes "$0.012"; rounding can turn 0.00999 into
    // "$0.0100".
    return QString::asprintf(dollars < 0.01 ? "$%.4f" : "$%.3f", dollars);
}

} // namespace ModelPricingStore

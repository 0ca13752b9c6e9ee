#pragma once

#include <QString>
#include <optional>

// Estimated prices of models in US dollars, for the usage cost shown in the statistics.
namespace ModelPricingStore {

// Dollars per 1,000 tokens: the known price of the id, else the price of its tier.
double costPer1KTokens(const QString &modelId, const std::optional<QString> &tier);

// "< $0.0001" below a hundredth of a cent, four decimals below a cent, three decimals above.
QString formatCost(double dollars);

} // namespace ModelPricingStore

/*
 * Estimates how full a model's context window is, with plain arithmetic and a table of name
 * patterns. The limit comes from a live length or the table, the used tokens from a character
 * count, and the label turns the two into a percentage. The functions hold no state, and an
 * unknown limit or a negligible share gives no value.
 */
#include "app/ContextWindowEstimator.h"

#include <cmath>

namespace {

struct KnownLimit {
    const char *pattern;
    int tokens;
};

// Order matters: the first pattern found in the id wins (an id holding claude and gemma is a Claude).
constexpr KnownLimit kKnownLimits[] = {
    {"claude", 200000},  {"gemini", 1000000},   {"gpt-4o", 128000},    {"gpt-4.1", 128000},
    {"gpt-5", 128000},   {"o1", 128000},        {"o3", 128000},        {"llama-3.1", 128000},
    {"llama3.1", 128000}, {"llama-3.2", 128000}, {"llama3.2", 128000}, {"deepseek", 128000},
    {"qwen", 128000},    {"mistral", 128000},   {"gemma", 8192},
};

} // namespace

namespace ContextWindowEstimator {

std::optional<int> contextLimit(const QString &modelId, std::optional<int> liveOllamaContextLength)
{
    // A reported length of zero or less counts as unknown and falls through to the table.
    if (liveOllamaContextLength && *liveOllamaContextLength > 0)
        return liveOllamaContextLength;
    // Only the id is lowered, so table patterns must be written in lower case.
    const QString id = modelId.toLower();
    for (const KnownLimit &limit : kKnownLimits)
        if (id.contains(QLatin1String(limit.pattern)))
            return limit.tokens;
    return std::nullopt;
}

std::optional<QString> usageLabel(int usedTokens, int limitTokens)
{
    if (limitTokens <= 0)
        return std::nullopt;
    // 1000 of 128000 tokens is 0.78%, shown as 1%; 500 is 0.39% and gives no label.
    const double percent = std::round(double(usedTokens) / double(limitTokens) * 100.0);
    if (percent <= 0)
        return std::nullopt;
    return QString::number(qint64(std::min(percent, 100.0))) + QStringLiteral("% of context");
}

int estimatedTokens(qint64 characterCount)
{
    const double tokens = std::ceil(double(characterCount) * 0.25);
    // Five characters give 1.25, hence 2 tokens. Clamping happens before the cast because
    // converting an out-of-range double to int is undefined.
    return tokens > 0 ? int(std::min(tokens, double(std::numeric_limits<int>::max()))) : 0;
}

} // namespace ContextWindowEstimator

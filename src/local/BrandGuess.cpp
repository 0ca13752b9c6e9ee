/*
 * Finds the maker of a local model by three lookups on the lower-cased name, where the first that
 * applies ends the search. An exact match in the curated catalogue outranks the markers and rules,
 * which look for their text anywhere in the name. The markers have to come before the rules,
 * because a name such as "tinyllama" also contains the keyword "llama".
 */
#include "local/BrandGuess.h"

#include <utility>

namespace {

// Names that contain these are community fine-tunes, whatever maker's model they build on.
const QStringList communityMarkers{"tinyllama", "vicuna", "orca-mini", "wizardlm2-uncensored", "dolphin"};

// Tried in order: the first contained text decides.
const std::pair<const char *, ProviderBrand> keywordRules[] = {
    {"mixtral", ProviderBrand::mistral},      {"codestral", ProviderBrand::mistral},
    {"devstral", ProviderBrand::mistral},     {"magistral", ProviderBrand::mistral},
    {"mistral", ProviderBrand::mistral},      {"llama", ProviderBrand::meta},
    {"qwen", ProviderBrand::qwen},            {"qwq", ProviderBrand::qwen},
    {"gemma", ProviderBrand::google},         {"gemini", ProviderBrand::google},
    {"phi-3", ProviderBrand::microsoft},      {"phi-4", ProviderBrand::microsoft},
    {"phi3", ProviderBrand::microsoft},       {"phi4", ProviderBrand::microsoft},
    {"deepseek", ProviderBrand::deepSeek},    {"claude", ProviderBrand::anthropic},
    {"gpt", ProviderBrand::openAI},           {"grok", ProviderBrand::xAI},
    {"command-r", ProviderBrand::cohere},     {"aya-", ProviderBrand::cohere},
    {"granite", ProviderBrand::ibm},          {"falcon", ProviderBrand::tii},
    {"olmo", ProviderBrand::allenAI},         {"exaone", ProviderBrand::lg},
    {"solar", ProviderBrand::upstage},        {"stablelm", ProviderBrand::stabilityAI},
    {"stable-code", ProviderBrand::stabilityAI}, {"nemotron", ProviderBrand::nvidia},
    {"hermes", ProviderBrand::nous},          {"dbrx", ProviderBrand::databricks},
    {"yi-", ProviderBrand::zeroOneAI},        {"ernie", ProviderBrand::baidu},
    {"doubao", ProviderBrand::byteDance},     {"bytedance", ProviderBrand::byteDance},
};

} // namespace

std::optional<ProviderBrand> BrandGuess::forName(const QString &name, const CuratedCatalog &catalog)
{
    const QString lower = name.toLower();
    for (const CuratedOllamaModel &model : catalog.models) {
        // The whole name must match, tag included: an entry "qwen3" does not cover "qwen3:8b",
        // which goes on to the rules. A matching entry without a brand ends the search too, with
        // nothing.
        if (model.name.toLower() == lower)
            return model.brand;
    }
    for (const QString &marker : communityMarkers) {
        if (lower.contains(marker))
            return std::nullopt;
    }
    // Order decides when several texts match: a name with both "llama" and "hermes" gets meta,
    // whose rule stands earlier.
    for (const auto &[text, brand] : keywordRules) {
        if (lower.contains(QLatin1String(text)))
            return brand;
    }
    return std::nullopt;
}

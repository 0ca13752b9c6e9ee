/*
 * Looks up a brand's base address and example model id in one fixed table. Both lookups share one
 * linear search, and a brand without a row gives nothing. The set of all addresses is filled from
 * the same table, so a new row shows up in all three answers without a second edit.
 */
#include "providers/KnownProviderDefaults.h"

namespace {

// The address is read without a null check, so a row must have one; only the example may be null.
struct KnownProvider {
    ProviderBrand brand;
    const char *baseURL;
    const char *exampleModelID; // nullptr: no example
};

// Give a brand one row at most: the search stops at its first match.
constexpr KnownProvider kKnownProviders[] = {
    {ProviderBrand::openAI, "https://api.openai.com/v1", "gpt-4o"},
    {ProviderBrand::anthropic, "https://api.anthropic.com/v1", "claude-sonnet-4-5"},
    {ProviderBrand::google, "https://generativelanguage.googleapis.com/v1beta", "gemini-2.5-flash"},
    {ProviderBrand::deepSeek, "https://api.deepseek.com/v1", "deepseek-chat"},
    {ProviderBrand::xAI, "https://api.x.ai/v1", "grok-4"},
    {ProviderBrand::mistral, "https://api.mistral.ai/v1", "mistral-large-latest"},
    {ProviderBrand::nvidia, "https://integrate.api.nvidia.com/v1", "meta/llama-3.3-70b-instruct"},
    {ProviderBrand::perplexity, "https://api.perplexity.ai", "sonar-pro"},
    {ProviderBrand::cohere, "https://api.cohere.ai/compatibility/v1", "command-a-03-2025"},
    {ProviderBrand::reka, "https://api.reka.ai/v1", nullptr},
    {ProviderBrand::zeroOneAI, "https://api.01.ai/v1", nullptr},
    {ProviderBrand::groq, "https://api.groq.com/openai/v1", "llama-3.3-70b-versatile"},
    {ProviderBrand::openRouter, "https://openrouter.ai/api/v1", "anthropic/claude-sonnet-5"},
    {ProviderBrand::together, "https://api.together.xyz/v1", "meta-llama/Llama-3.3-70B-Instruct-Turbo"},
    {ProviderBrand::fireworks, "https://api.fireworks.ai/inference/v1",
     "accounts/fireworks/models/llama-v3p1-8b-instruct"},
    {ProviderBrand::cerebras, "https://api.cerebras.ai/v1", "llama3.1-8b"},
};

// The result points into the constant table and stays valid for the whole run; callers test it for
// null.
const KnownProvider *find(ProviderBrand brand)
{
    for (const KnownProvider &row : kKnownProviders)
        if (row.brand == brand)
            return &row;
    return nullptr;
}

} // namespace

namespace KnownProviderDefaults {

std::optional<QString> baseURL(ProviderBrand brand)
{
    if (const KnownProvider *row = find(brand))
        return QString::fromLatin1(row->baseURL);
    return std::nullopt;
}

const QSet<QString> &allKnownBaseURLs()
{
    // Built on the first call only; later calls return the same set by reference.
    static const QSet<QString> urls = [] {
        QSet<QString> set;
        for (const KnownProvider &row : kKnownProviders)
            set.insert(QString::fromLatin1(row.baseURL));
        return set;
    }();
    return urls;
}

std::optional<QString> exampleModelID(ProviderBrand brand)
{
    const KnownProvider *row = find(brand);
    // Two cases end here: a brand with no row, and one such as reka, whose row has an address but
    // a null example.
    if (!row || !row->exampleModelID)
        return std::nullopt;
    return QString::fromLatin1(row->exampleModelID);
}

} // namespace KnownProviderDefaults

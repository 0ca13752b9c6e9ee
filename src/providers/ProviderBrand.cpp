/*
 * Keeps the fixed facts about each brand in one constant table and answers the lookups from it.
 * The functions that take a brand reach their row through info(), which uses the enum value as the
 * row index, so table and enum must have the same order. The way back from a stored text is a
 * search through the rows. The full list is built from the same rows, once, on first use.
 */
#include "providers/ProviderBrand.h"

#include "core/HexColor.h"

namespace {

struct BrandInfo {
    ProviderBrand brand;
    // Compared exactly when a stored value is read back: a changed text here would make values
    // stored earlier come back as nothing.
    const char *rawValue;
    // May differ from the case name: kimi has "Moonshot", mimo has "Xiaomi".
    const char *companyName;
    const char *lightLogo; // nullptr: no logo image
    // Equal to lightLogo where one image serves both appearances, as with "google"; a row without
    // a logo has nullptr in both.
    const char *darkLogo;
    const char *fallbackIcon;
    const char *accentColor;
};

// One row per brand, in declaration order.
constexpr BrandInfo kBrands[] = {
    {ProviderBrand::openAI, "openAI", "OpenAI", "openai-light", "openai-dark", "sparkles", "#10A37F"},
    {ProviderBrand::anthropic, "anthropic", "Anthropic", "anthropic-light", "anthropic-dark", "a.circle.fill", "#D97757"},
    {ProviderBrand::google, "google", "Google", "google", "google", "g.circle.fill", "#4285F4"},
    {ProviderBrand::deepSeek, "deepSeek", "DeepSeek", "deepseek", "deepseek", "drop.triangle.fill", "#4D6BFE"},
    {ProviderBrand::xAI, "xAI", "xAI", "xai-light", "xai-dark", "xmark", "#FFFFFF"},
    {ProviderBrand::meta, "meta", "Meta", "meta", "meta", "infinity", "#0668E1"},
    {ProviderBrand::mistral, "mistral", "Mistral", "mistral", "mistral", "wind", "#F7D046"},
    {ProviderBrand::qwen, "qwen", "Qwen", "qwen", "qwen", "q.circle.fill", "#615EFF"},
    {ProviderBrand::zhipu, "zhipu", "Zhipu AI", "zhipu-light", "zhipu-dark", "z.circle.fill", "#3366FF"},
    {ProviderBrand::kimi, "kimi", "Moonshot", "kimi-light", "kimi-dark", "moon.fill", "#7C5CFC"},
    {ProviderBrand::miniMax, "miniMax", "MiniMax", "minimax", "minimax", "waveform", "#FF6B6B"},
    {ProviderBrand::mimo, "mimo", "Xiaomi", "xiaomi", "xiaomi", "hexagon.fill", "#FF6900"},
    {ProviderBrand::nvidia, "nvidia", "NVIDIA", "nvidia", "nvidia", "n.circle.fill", "#76B900"},
    {ProviderBrand::perplexity, "perplexity", "Perplexity", "perplexity", "perplexity", "dot.scope", "#20B8CD"},
    {ProviderBrand::stepFun, "stepFun", "StepFun", "stepfun", "stepfun", "stairs", "#22D3EE"},
    {ProviderBrand::nous, "nous", "Nous Research", "nousresearch", "nousresearch", "hare.fill", "#D4D4D8"},
    {ProviderBrand::amazon, "amazon", "Amazon", "amazon", "amazon", "a.square.fill", "#FF9900"},
    {ProviderBrand::tavo, "tavo", "Tavo", nullptr, nullptr, "drop.fill", "#2DD4BF"},
    {ProviderBrand::inceptionLabs, "inceptionLabs", "Inception Labs", "inception", "inception", "m.circle.fill", "#94A3B8"},
    {ProviderBrand::cohere, "cohere", "Cohere", "cohere", "cohere", "c.circle.fill", "#39594D"},
    {ProviderBrand::ai21, "ai21", "AI21 Labs", "ai21", "ai21", "j.circle.fill", "#E91E63"},
    {ProviderBrand::databricks, "databricks", "Databricks", "databricks", "databricks", "d.circle.fill", "#FF3621"},
    {ProviderBrand::reka, "reka", "Reka AI", nullptr, nullptr, "r.circle.fill", "#F43F5E"},
    {ProviderBrand::writer, "writer", "Writer", nullptr, nullptr, "pencil.circle.fill", "#B45309"},
    {ProviderBrand::zeroOneAI, "zeroOneAI", "01.AI", "zeroone", "zeroone", "y.circle.fill", "#00FF25"},
    {ProviderBrand::ibm, "ibm", "IBM", "ibm", "ibm", "i.circle.fill", "#0F62FE"},
    {ProviderBrand::liquidAI, "liquidAI", "Liquid AI", "liquidai", "liquidai", "drop.circle.fill", "#CBD5E1"},
    {ProviderBrand::baidu, "baidu", "Baidu", "baidu", "baidu", "b.circle.fill", "#2932E1"},
    {ProviderBrand::byteDance, "byteDance", "ByteDance", "bytedance", "bytedance", "bolt.circle.fill", "#3C8CFF"},
    {ProviderBrand::microsoft, "microsoft", "Microsoft", "microsoft", "microsoft", "m.square.fill", "#0078D4"},
    {ProviderBrand::stabilityAI, "stabilityAI", "Stability AI", "stability", "stability", "s.circle.fill", "#9D39FF"},
    {ProviderBrand::tii, "tii", "TII", "tii", "tii", "t.circle.fill", "#6400FF"},
    {ProviderBrand::allenAI, "allenAI", "Allen Institute for AI", "allenai", "allenai", "graduationcap.fill", "#F0529C"},
    {ProviderBrand::lg, "lg", "LG", "lg", "lg", "l.circle.fill", "#A50034"},
    {ProviderBrand::intel, "intel", "Intel", "intel", "intel", "cpu", "#0071C5"},
    {ProviderBrand::upstage, "upstage", "Upstage", "upstage", "upstage", "u.circle.fill", "#908AF9"},
    {ProviderBrand::groq, "groq", "Groq", "groq", "groq", "bolt.fill", "#F55036"},
    {ProviderBrand::openRouter, "openRouter", "OpenRouter", "openrouter", "openrouter", "arrow.triangle.branch", "#94A3B8"},
    {ProviderBrand::together, "together", "Together AI", nullptr, nullptr, "link", "#94A3B8"},
    {ProviderBrand::fireworks, "fireworks", "Fireworks AI", nullptr, nullptr, "flame.fill", "#F97316"},
    {ProviderBrand::cerebras, "cerebras", "Cerebras", nullptr, nullptr, "brain", "#FF6B00"},
};

// Stops the build when a row is added or dropped without changing this number. It doesn't see the
// order: two swapped rows still give 41.
static_assert(std::size(kBrands) == 41);

const BrandInfo &info(ProviderBrand brand)
{
    // The first case has the value 0, so google, the third, gives index 2 and the third row.
    // Giving a case an explicit value would break this.
    const auto index = static_cast<std::size_t>(brand);
    // The range is tested first, so the row is read only when it exists; a row out of place stops
    // a debug build here.
    Q_ASSERT(index < std::size(kBrands) && kBrands[index].brand == brand);
    return kBrands[index];
}

} // namespace

const QList<ProviderBrand> &allProviderBrands()
{
    // Built by the first call and kept, so the returned reference stays valid for later callers.
    static const QList<ProviderBrand> brands = [] {
        QList<ProviderBrand> list;
        for (const auto &row : kBrands)
            list.append(row.brand);
        return list;
    }();
    return brands;
}

QString rawValue(ProviderBrand brand)
{
    return QString::fromLatin1(info(brand).rawValue);
}

std::optional<ProviderBrand> providerBrandFromRawValue(const QString &value)
{
    // Case counts: "openAI" finds its row, while "openai" and an empty text find none.
    for (const auto &row : kBrands)
        if (value == QLatin1String(row.rawValue))
            return row.brand;
    return std::nullopt;
}

QString companyName(ProviderBrand brand)
{
    // Read as UTF-8, so a name may hold letters beyond ASCII; the other text columns are read as
    // Latin-1 and should stay plain ASCII.
    return QString::fromUtf8(info(brand).companyName);
}

std::optional<QString> logoAssetName(ProviderBrand brand, LogoColorScheme scheme)
{
    const char *name = scheme == LogoColorScheme::light ? info(brand).lightLogo : info(brand).darkLogo;
    // Checked before the conversion, which would turn nullptr into an empty name instead of no
    // name.
    if (!name)
        return std::nullopt;
    return QString::fromLatin1(name);
}

QString fallbackIcon(ProviderBrand brand)
{
    return QString::fromLatin1(info(brand).fallbackIcon);
}

QString accentColorHex(ProviderBrand brand)
{
    return QString::fromLatin1(info(brand).accentColor);
}

QColor accentColor(ProviderBrand brand)
{
    // Goes through the text form, so both accessors describe the same colour.
    return colorFromHex(accentColorHex(brand));
}

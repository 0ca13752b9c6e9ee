/*
 * Judges a model by the text of its id alone. Both questions lower-case the id first and compare
 * it with fixed lower-case words, so an entry written with a capital would never match. The maker
 * comes from one ordered table in which the first hit wins. Image support asks a list of exact
 * exceptions first, then two lists of hints whose inner order does not matter; an id that matches
 * none of them counts as text only.
 */
#include "providers/ModelCatalog.h"

#include <QStringList>

namespace {

// startsWith ties the word to the very beginning of the id, while contains also finds it behind a
// path: "llama" holds for "meta/llama-3.3-70b-instruct".
enum class Match { startsWith, contains };

struct BrandRule {
    Match match;
    const char *text;
    ProviderBrand brand;
};

// Order matters: the first rule that holds decides (deepseek-r1-distill-qwen is DeepSeek, not Qwen).
constexpr BrandRule kBrandRules[] = {
    {Match::startsWith, "gpt", ProviderBrand::openAI},
    {Match::contains, "gemini", ProviderBrand::google},
    {Match::contains, "gemma", ProviderBrand::google},
    {Match::contains, "claude", ProviderBrand::anthropic},
    {Match::startsWith, "haiku", ProviderBrand::anthropic},
    {Match::startsWith, "sonnet", ProviderBrand::anthropic},
    {Match::startsWith, "opus", ProviderBrand::anthropic},
    {Match::startsWith, "fable", ProviderBrand::anthropic},
    {Match::startsWith, "grok", ProviderBrand::xAI},
    {Match::startsWith, "nova", ProviderBrand::amazon},
    {Match::contains, "deepseek", ProviderBrand::deepSeek},
    {Match::contains, "qwen", ProviderBrand::qwen},
    {Match::contains, "llama", ProviderBrand::meta},
    {Match::contains, "mistral", ProviderBrand::mistral},
    {Match::contains, "kimi", ProviderBrand::kimi},
    {Match::contains, "glm", ProviderBrand::zhipu},
    {Match::contains, "mimo", ProviderBrand::mimo},
    {Match::contains, "minimax", ProviderBrand::miniMax},
    {Match::contains, "nemotron", ProviderBrand::nvidia},
    {Match::startsWith, "sonar", ProviderBrand::perplexity},
    {Match::startsWith, "hermes", ProviderBrand::nous},
    {Match::startsWith, "step", ProviderBrand::stepFun},
    {Match::startsWith, "mercury", ProviderBrand::inceptionLabs},
    {Match::startsWith, "command", ProviderBrand::cohere},
    {Match::contains, "jamba", ProviderBrand::ai21},
    {Match::contains, "dbrx", ProviderBrand::databricks},
    {Match::startsWith, "reka", ProviderBrand::reka},
    {Match::contains, "palmyra", ProviderBrand::writer},
    {Match::startsWith, "yi-", ProviderBrand::zeroOneAI},
    {Match::contains, "granite", ProviderBrand::ibm},
    {Match::startsWith, "lfm", ProviderBrand::liquidAI},
    {Match::contains, "ernie", ProviderBrand::baidu},
    {Match::contains, "doubao", ProviderBrand::byteDance},
    {Match::startsWith, "phi", ProviderBrand::microsoft},
    {Match::contains, "falcon", ProviderBrand::tii},
    {Match::contains, "olmo", ProviderBrand::allenAI},
    {Match::startsWith, "exaone", ProviderBrand::lg},
    {Match::startsWith, "solar", ProviderBrand::upstage},
    {Match::contains, "stablelm", ProviderBrand::stabilityAI},
};

// Whole ids known to take no images, even where a prefix below would say otherwise.
const QStringList kTextOnlyIds = {
    QStringLiteral("gpt-oss"),      QStringLiteral("hermes"),       QStringLiteral("nemotron"),
    QStringLiteral("step-3.7"),     QStringLiteral("sonar"),        QStringLiteral("mistral"),
    QStringLiteral("mistral-3.5"),  QStringLiteral("minimax-m2.7"), QStringLiteral("minimax-m3"),
    QStringLiteral("gemma-4"),      QStringLiteral("gpt-5-nano"),   QStringLiteral("llama-3.1"),
};
// One entry covers a whole family: "gpt-5" also accepts "gpt-5.4-mini", unless the exact list
// above names the id.
const QStringList kVisionPrefixes = {
    QStringLiteral("gemini"), QStringLiteral("gpt-5"), QStringLiteral("gpt-4"), QStringLiteral("haiku"),
    QStringLiteral("sonnet"), QStringLiteral("opus"),  QStringLiteral("fable"), QStringLiteral("grok"),
    QStringLiteral("nova"),
};
// These count anywhere in the id. "llama-4" and "deepseek-v4" carry their version because older
// members of those families are not meant to match: "llama-3.3-70b" stays text only.
const QStringList kVisionFragments = {
    QStringLiteral("qwen"), QStringLiteral("llama-4"), QStringLiteral("glm"), QStringLiteral("kimi"),
    QStringLiteral("deepseek-v4"), QStringLiteral("mimo"),
};

bool holds(const QString &id, Match match, QLatin1String text)
{
    return match == Match::startsWith ? id.startsWith(text) : id.contains(text);
}

} // namespace

namespace ModelCatalog {

// Walks the rules from the top and returns at the first that holds. "llama-3.1-nemotron-70b"
// contains both "llama" and "nemotron"; the llama row stands earlier, so the answer is meta.
// Moving or inserting a row can therefore change the maker of ids that already matched.
ProviderBrand brand(const QString &modelId)
{
    const QString id = modelId.toLower();
    for (const BrandRule &rule : kBrandRules)
        if (holds(id, rule.match, QLatin1String(rule.text)))
            return rule.brand;
    // An empty id ends here too, since no rule has an empty text.
    return ProviderBrand::tavo;
}

bool supportsVision(const QString &modelId)
{
    const QString id = modelId.toLower();
    // Has to run before the prefixes: "gpt-5-nano" also begins with "gpt-5" and would be accepted
    // there. Only the whole id counts, so a longer id such as "gpt-5-nano-x" passes this test and
    // is accepted by the prefix.
    if (kTextOnlyIds.contains(id))
        return false;
    for (const QString &prefix : kVisionPrefixes)
        if (id.startsWith(prefix))
            return true;
    for (const QString &fragment : kVisionFragments)
        if (id.contains(fragment))
            return true;
    return false;
}

} // namespace ModelCatalog

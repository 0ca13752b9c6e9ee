/*
 * Holds one fixed table from model id to display name and answers from it which models are
 * supported and what to call them. The set of supported ids is built from the table's keys, so the
 * two cannot disagree: a new row both lets a model through the filter and names it. Both are built
 * on first use and then shared as constant references for the rest of the run.
 */
#include "providers/TavoSupportedModels.h"

namespace TavoSupportedModels {

const QHash<QString, QString> &catalog()
{
    // Keys are compared exactly, with case and without prefix matching: "grok" and "grok-4.3" are
    // separate rows, and an id that differs in one letter's case is not found. Each key must be
    // unique, since a hash keeps one value per key.
    static const QHash<QString, QString> names = {
        {QStringLiteral("agnes"), QStringLiteral("Agnes 2.0 Flash")},
        {QStringLiteral("deepseek-v3"), QStringLiteral("DeepSeek V3")},
        {QStringLiteral("deepseek-v3.1"), QStringLiteral("DeepSeek V3.1 Terminus")},
        {QStringLiteral("deepseek-v3.2"), QStringLiteral("DeepSeek V3.2")},
        {QStringLiteral("deepseek-v4"), QStringLiteral("DeepSeek V4 Flash")},
        {QStringLiteral("deepseek-v4-pro"), QStringLiteral("DeepSeek V4 Pro")},
        {QStringLiteral("diffusion-gemma"), QStringLiteral("Diffusion Gemma 26B")},
        {QStringLiteral("fable-5"), QStringLiteral("Claude Fable 5")},
        {QStringLiteral("gemini-3"), QStringLiteral("Gemini 3.0 Flash")},
        {QStringLiteral("gemini-3.1-lite"), QStringLiteral("Gemini 3.1 Flash Lite")},
        {QStringLiteral("gemini-3.1-pro"), QStringLiteral("Gemini 3.1 Pro")},
        {QStringLiteral("gemini-3.5"), QStringLiteral("Gemini 3.5 Flash")},
        {QStringLiteral("gemma-4"), QStringLiteral("Gemma 4 31B")},
        {QStringLiteral("glm-5.1"), QStringLiteral("GLM 5.1")},
        {QStringLiteral("glm-5.2"), QStringLiteral("GLM 5.2")},
        {QStringLiteral("gpt-5-nano"), QStringLiteral("GPT 5 Nano")},
        {QStringLiteral("gpt-5.3-codex"), QStringLiteral("GPT 5.3 Codex")},
        {QStringLiteral("gpt-5.4"), QStringLiteral("GPT 5.4")},
        {QStringLiteral("gpt-5.4-mini"), QStringLiteral("GPT 5.4 Mini")},
        {QStringLiteral("gpt-5.5"), QStringLiteral("GPT 5.5")},
        {QStringLiteral("gpt-oss"), QStringLiteral("GPT-OSS 120B")},
        {QStringLiteral("grok"), QStringLiteral("Grok 4.2 Fast")},
        {QStringLiteral("grok-4.2-thinking"), QStringLiteral("Grok 4.2 Reasoning")},
        {QStringLiteral("grok-4.3"), QStringLiteral("Grok 4.3")},
        {QStringLiteral("haiku-4.5"), QStringLiteral("Claude Haiku 4.5")},
        {QStringLiteral("hermes"), QStringLiteral("Hermes 4 70B")},
        {QStringLiteral("kimi-k2.5"), QStringLiteral("Kimi K2.5")},
        {QStringLiteral("kimi-k2.6"), QStringLiteral("Kimi K2.6")},
        {QStringLiteral("kimi-k2.7"), QStringLiteral("Kimi K2.7 Code")},
        {QStringLiteral("llama-3.1"), QStringLiteral("Llama 3.1 8B")},
        {QStringLiteral("llama-4"), QStringLiteral("Llama 4 Maverick")},
        {QStringLiteral("mercury"), QStringLiteral("Mercury 2")},
        {QStringLiteral("mimo-v2.5"), QStringLiteral("Mimo V2.5")},
        {QStringLiteral("mimo-v2.5-pro"), QStringLiteral("Mimo V2.5 Pro")},
        {QStringLiteral("minimax-m2.7"), QStringLiteral("MiniMax M2.7")},
        {QStringLiteral("minimax-m3"), QStringLiteral("MiniMax M3")},
        {QStringLiteral("mistral"), QStringLiteral("Mistral")},
        {QStringLiteral("mistral-3.5"), QStringLiteral("Mistral 3.5 128B")},
        {QStringLiteral("nemotron"), QStringLiteral("Nemotron 3 Ultra")},
        {QStringLiteral("nova"), QStringLiteral("Amazon Nova Fast")},
        {QStringLiteral("opus-4.7"), QStringLiteral("Claude Opus 4.7")},
        {QStringLiteral("opus-4.8"), QStringLiteral("Claude Opus 4.8")},
        {QStringLiteral("qwen"), QStringLiteral("Qwen Coder")},
        {QStringLiteral("qwen-3.6"), QStringLiteral("Qwen 3.6 27B")},
        {QStringLiteral("qwen-3.7"), QStringLiteral("Qwen 3.7 Plus")},
        {QStringLiteral("sonar"), QStringLiteral("Perplexity Sonar")},
        {QStringLiteral("sonnet-4.6"), QStringLiteral("Claude Sonnet 4.6")},
        {QStringLiteral("sonnet-5"), QStringLiteral("Claude Sonnet 5")},
        {QStringLiteral("step-3.7"), QStringLiteral("Step 3.7 Flash")},
    };
    return names;
}

const QSet<QString> &supportedIDs()
{
    // Both iterators must come from the same hash, which holds because catalog() returns a
    // reference to its one static table. Rows are not added later, so this copy of the keys stays
    // complete.
    static const QSet<QString> ids(catalog().keyBegin(), catalog().keyEnd());
    return ids;
}

QList<APIModel> filterSupported(const QList<APIModel> &models)
{
    QList<APIModel> supported;
    // A model that the service lists twice is kept twice; nothing here removes duplicates. An
    // empty list, or one with no known id, gives an empty list and no error.
    for (const APIModel &model : models)
        if (supportedIDs().contains(model.id))
            supported.append(model);
    return supported;
}

QString defaultDisplayName(const QString &modelId, const std::optional<QString> &apiName)
{
    // An empty name counts as missing, so that a model is not shown with a blank label.
    if (apiName && !apiName->isEmpty())
        return *apiName;
    // Without a name from the service, "glm-5.1" gives "GLM 5.1", while an id outside the table is
    // returned unchanged.
    return catalog().value(modelId, modelId);
}

} // namespace TavoSupportedModels

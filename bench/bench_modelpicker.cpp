// The model picker with 2,000 models (the Tavo list, ten custom providers, 50 local-looking and 100
// image models): working out the sections for one keystroke of a search, as the popover does on every
// change of the field.

#include "BenchMain.h"
#include "views/models/ModelPickerSections.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

namespace {

// Builds one fixed set of picker inputs and times the section builder on it, one search string per
// iteration. The constructor numbers the models in a single run, 850 + 10 × 100 + 50 + 100 =
// 2,000, and fills the two lookup containers that the callbacks in the inputs read. Those
// callbacks hold a pointer to this object, so it has to stay in place while its inputs are used; a
// copy's callbacks would still read the original's containers.
struct TwoThousandModels {
    ModelPickerInputs inputs;
    QHash<QString, ModelProviderKey> owners;
    QSet<QString> local;

    TwoThousandModels()
    {
        static const char *families[] = {"gpt", "claude", "gemini", "llama", "qwen", "deepseek", "mistral", "kimi"};
        int n = 0;
        const auto next = [&](const QString &prefix) {
            const QString family = QString::fromLatin1(families[n % 8]);
            // The family is picked before n goes up, and the title reads n afterwards: the first
            // model is gpt-0, titled "GPT Model 1".
            const QString id = prefix + family + "-" + QString::number(n++);
            return APIModel{id, family.toUpper() + " Model " + QString::number(n), QStringLiteral("text"), std::nullopt};
        };
        for (int i = 0; i < 850; ++i) {
            APIModel model = next({});
            inputs.availableModels << model;
            inputs.allChatCapableModels << model;
        }
        for (int p = 0; p < 10; ++p) {
            CustomProviderConfig config;
            config.id = QUuid::createUuid();
            config.brand = ProviderBrand::openRouter;
            config.createdAt = QDateTime::currentDateTimeUtc();
            for (int i = 0; i < 100; ++i) {
                APIModel model = next(QStringLiteral("p%1/").arg(p));
                config.modelIDs << model.id;
                owners.insert(model.id, ModelProviderKey::custom(config.id));
                inputs.allChatCapableModels << model;
            }
            inputs.customProviders << config;
        }
        for (int i = 0; i < 50; ++i) {
            APIModel model = next(QStringLiteral("ollama:"));
            local.insert(model.id);
            inputs.allChatCapableModels << model;
        }
        // Image models join only the available list, which ends at 950 entries, while the
        // chat-capable one stays at 1,900.
        for (int i = 0; i < 100; ++i)
            inputs.availableModels << APIModel{next(QStringLiteral("img-")).id, {}, QStringLiteral("image"), {}};
        inputs.chatModels = inputs.allChatCapableModels;
        // Every 37th model up to index 1443: 23 from the first 850 and 17 from the custom
        // providers.
        for (int i = 0; i < 40; ++i)
            inputs.favoriteIDs.insert(inputs.allChatCapableModels.at(i * 37).id);
        inputs.isLocal = [this](const QString &id) { return local.contains(id); };
        inputs.providerKey = [this](const QString &id) -> std::optional<ModelProviderKey> {
            if (local.contains(id))
                return std::nullopt;
            // Ids without a recorded owner, image models included, fall back to the Tavo key.
            return owners.value(id, ModelProviderKey::tavo());
        };
    }
};

void SectionsPerKeystroke(benchmark::State &state)
{
    const TwoThousandModels models;
    const QStringList typed{"", "g", "ge", "gem", "gemi", "gemin", "gemini", "l", "lo", "loc", "c", "cl", "claude-1"};
    qsizetype keystroke = 0;
    qsizetype listed = 0;
    for (auto _ : state) {
        // The index wraps after 13 strings, so the reported time is a mean over short, long and
        // empty searches.
        const ModelPickerSections sections = ModelPickerSections::build(models.inputs, typed.at(keystroke++ % typed.size()));
        listed += sections.providerGroups.size();
    }
    benchmark::DoNotOptimize(listed);
}
BENCHMARK(SectionsPerKeystroke)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}

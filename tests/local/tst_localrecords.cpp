#include "local/BrandGuess.h"
#include "local/CuratedOllamaCatalog.h"
#include "local/LocalAIError.h"
#include "local/LocalModelRecord.h"
#include "local/OllamaKeepAliveDuration.h"
#include "support/TestMain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A catalogue file with these models (and the category order given) in a temporary folder.
QString catalogFile(const QTemporaryDir &dir, const QByteArray &json)
{
    const QString path = dir.path() + QStringLiteral("/CuratedOllamaModels.json");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(json);
    return path;
}

QString defectOf(const QString &path)
{
    try {
        CuratedOllamaCatalog::load(path);
    } catch (const CuratedOllamaCatalog::Defect &defect) {
        return QString::fromUtf8(defect.what());
    }
    return QString();
}

} // namespace

class LocalRecordsTest : public QObject {
    Q_OBJECT

private slots:
    void backendsAndKeepAliveReadOnlyTheirRawValues()
    {
        QCOMPARE(localBackendFromRawValue("llamaCpp"), LocalBackend::llamaCpp);
        QCOMPARE(localBackendFromRawValue("llamacpp"), std::nullopt);
        QCOMPARE(baseURL(LocalBackend::mlx).toString(), "http://127.0.0.1:8587/v1");
        QCOMPARE(keepAliveFromText("-1"), OllamaKeepAliveDuration::untilRestart);
        QCOMPARE(keepAliveFromText("10m"), std::nullopt);
    }

    void recordWritesOnlyPresentFieldsAndNeedsTheRequiredOnes()
    {
        const LocalModelRecord record{.id = "llamacpp:/m/phi.gguf", .requestModelId = "/m/phi.gguf",
                                      .backend = LocalBackend::llamaCpp, .displayName = "phi.gguf",
                                      .detail = "GGUF file on this computer", .source = "/m/phi.gguf", .isFile = true};
        const QJsonObject json = toJson(record);
        QCOMPARE(json.value("backend").toString(), "llamaCpp");
        QVERIFY(!json.contains("contextLength"));
        QVERIFY(!json.contains("addedAt"));
        QCOMPARE(fromJson<LocalModelRecord>(json), record);

        QJsonObject withoutDetail = json;
        withoutDetail.remove("detail");
        QVERIFY_THROWS_EXCEPTION(DecodeError, fromJson<LocalModelRecord>(withoutDetail));
        QJsonObject lowerCaseBackend = json;
        lowerCaseBackend["backend"] = "llamacpp";
        QVERIFY_THROWS_EXCEPTION(DecodeError, fromJson<LocalModelRecord>(lowerCaseBackend));
    }

    void brandIsGuessedFromTheCatalogueThenKeywords_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("brand"); // empty: none
        QTest::newRow("case ignored") << "Llama3.2:3B" << "meta";
        QTest::newRow("llama before deepseek") << "deepseek-r1-distill-llama" << "meta";
        QTest::newRow("mixtral before hermes") << "nous-hermes2-mixtral" << "mistral";
        QTest::newRow("community tinyllama") << "tinyllama" << "";
        QTest::newRow("community dolphin") << "dolphin-mistral" << "";
        QTest::newRow("community vicuna") << "vicuna:7b" << "";
        QTest::newRow("yi needs a dash") << "yi:34b" << "";
        QTest::newRow("yi-coder") << "yi-coder" << "zeroOneAI";
        QTest::newRow("curated without brand wins") << "LLAVA:7b" << "";
        QTest::newRow("curated brand wins") << "smol-llama" << "qwen";
        QTest::newRow("nothing known") << "mysterymodel" << "";
    }
    void brandIsGuessedFromTheCatalogueThenKeywords()
    {
        QFETCH(QString, name);
        QFETCH(QString, brand);
        CuratedCatalog catalog;
        catalog.models = {{"llava:7b", "", "", 1, std::nullopt, "Vision"}, {"smol-llama", "", "", 1, ProviderBrand::qwen, "Popular"}};
        const std::optional<ProviderBrand> guessed = BrandGuess::forName(name, catalog);
        QCOMPARE(guessed ? rawValue(*guessed) : QString(), brand);
    }

    void catalogueDefectsStopWithTheirMessages_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("message"); // how the message starts
        const QByteArray entry = R"({"name":"m","blurb":"b","approxSize":"1 GB","sizeBytes":1,"category":"Popular")";
        QTest::newRow("no category order") << QByteArray(R"({"models":[]})")
                                           << "CuratedOllamaModels.json failed to decode — check its structure against CuratedOllamaCatalog.File: ";
        QTest::newRow("brand in the wrong case") << QByteArray(R"({"categoryOrder":["Popular"],"models":[)" + entry + R"(,"brand":"Meta"}]})")
                                                 << "CuratedOllamaModels.json: \"m\" references brand \"Meta\", which isn't a real ProviderBrand case. "
                                                    "Fix the JSON entry, or add `case Meta` to ProviderBrand in ModelCatalog if it's a real new company.";
        QTest::newRow("size of the wrong type") << QByteArray(R"({"categoryOrder":[],"models":[{"name":"m","blurb":"b","approxSize":"1","sizeBytes":"1","category":"c"}]})")
                                                << "CuratedOllamaModels.json failed to decode";
    }
    void catalogueDefectsStopWithTheirMessages()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString defect = defectOf(catalogFile(dir, json));
        QVERIFY2(defect.startsWith(message), qPrintable(defect));
        QVERIFY(defectOf(dir.path() + "/absent.json").startsWith("CuratedOllamaModels.json is missing from the app bundle"));
    }

    void catalogueWithoutBrandIsAcceptedAndTheShippedOneIsSound()
    {
        QTemporaryDir dir;
        const CuratedCatalog small = CuratedOllamaCatalog::load(catalogFile(dir, R"({"categoryOrder":["Popular"],"extra":1,"models":[{"name":"m","blurb":"b","approxSize":"1 GB","sizeBytes":5000000000,"category":"Popular"}]})"));
        QCOMPARE(small.models.size(), 1);
        QCOMPARE(small.models[0].sizeBytes, 5000000000);
        QCOMPARE(small.models[0].brand, std::nullopt);

        const CuratedCatalog shipped = CuratedOllamaCatalog::loadOrFail();
        QVERIFY(shipped.categoryOrder.contains("Popular"));
        for (const CuratedOllamaModel &model : shipped.models)
            QVERIFY2(shipped.categoryOrder.contains(model.category), qPrintable(model.name));
    }

    void errorsSayWhatToDo()
    {
        QCOMPARE(LocalAIError::notInstalled(LocalBackend::mlx).text(),
                 "MLX isn't installed on this computer. Install it (pip3 install mlx-lm) — see Settings → MLX.");
        QCOMPARE(LocalAIError::startFailed(LocalBackend::llamaCpp, "boom").text(), "Llama.cpp couldn't start: boom");
    }
};

OVRI_TEST(LocalRecordsTest);
#include "tst_localrecords.moc"

#include "providers/BrandLogoLoader.h"
#include "providers/KnownProviderDefaults.h"
#include "providers/ModelCatalog.h"
#include "providers/ModelPricingStore.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(ProviderBrand)

class ModelCatalogTest : public QObject {
    Q_OBJECT
private slots:
    void brandOfModelId_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<ProviderBrand>("brand");
        QTest::newRow("lower-cased first") << "GPT-4o-mini" << ProviderBrand::openAI;
        QTest::newRow("o-series is no rule") << "o3-mini" << ProviderBrand::tavo;
        QTest::newRow("embedding") << "text-embedding-3" << ProviderBrand::tavo;
        QTest::newRow("deepseek before qwen") << "deepseek-r1-distill-qwen-7b" << ProviderBrand::deepSeek;
        QTest::newRow("llama before nemotron") << "llama-3.3-nemotron-super" << ProviderBrand::meta;
        QTest::newRow("claude anywhere") << "claude-3-opus" << ProviderBrand::anthropic;
        QTest::newRow("opus prefix") << "opus-4.8" << ProviderBrand::anthropic;
        QTest::newRow("fable prefix") << "fable-5" << ProviderBrand::anthropic;
        QTest::newRow("gemma") << "codegemma" << ProviderBrand::google;
        QTest::newRow("solar") << "solar-pro" << ProviderBrand::upstage;
        QTest::newRow("sonar") << "sonar-pro" << ProviderBrand::perplexity;
        QTest::newRow("nova") << "nova" << ProviderBrand::amazon;
        QTest::newRow("grok only as prefix") << "x-grok" << ProviderBrand::tavo;
        QTest::newRow("glm") << "glm-5.1" << ProviderBrand::zhipu;
        QTest::newRow("mimo") << "mimo-v2.5-pro" << ProviderBrand::mimo;
        QTest::newRow("minimax") << "minimax-m3" << ProviderBrand::miniMax;
        QTest::newRow("hermes") << "hermes" << ProviderBrand::nous;
        QTest::newRow("step") << "step-3.7" << ProviderBrand::stepFun;
        QTest::newRow("mercury") << "mercury" << ProviderBrand::inceptionLabs;
        QTest::newRow("command") << "command-a-03-2025" << ProviderBrand::cohere;
        QTest::newRow("jamba") << "ai21-jamba-large" << ProviderBrand::ai21;
        QTest::newRow("dbrx") << "databricks-dbrx" << ProviderBrand::databricks;
        QTest::newRow("reka") << "reka-core" << ProviderBrand::reka;
        QTest::newRow("palmyra") << "palmyra-x5" << ProviderBrand::writer;
        QTest::newRow("yi") << "yi-large" << ProviderBrand::zeroOneAI;
        QTest::newRow("granite") << "ibm-granite-3" << ProviderBrand::ibm;
        QTest::newRow("lfm") << "lfm-40b" << ProviderBrand::liquidAI;
        QTest::newRow("ernie") << "baidu-ernie-4" << ProviderBrand::baidu;
        QTest::newRow("doubao") << "doubao-pro" << ProviderBrand::byteDance;
        QTest::newRow("phi") << "phi-4" << ProviderBrand::microsoft;
        QTest::newRow("falcon") << "tiiuae-falcon-180b" << ProviderBrand::tii;
        QTest::newRow("olmo") << "olmo-2" << ProviderBrand::allenAI;
        QTest::newRow("exaone") << "exaone-3.5" << ProviderBrand::lg;
        QTest::newRow("stablelm") << "stablelm-2" << ProviderBrand::stabilityAI;
        QTest::newRow("kimi") << "kimi-k2.7" << ProviderBrand::kimi;
        QTest::newRow("mistral") << "mistral-3.5" << ProviderBrand::mistral;
    }
    void brandOfModelId()
    {
        QFETCH(QString, id);
        QFETCH(ProviderBrand, brand);
        QCOMPARE(ModelCatalog::brand(id), brand);
    }

    void visionSupport_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("vision");
        QTest::newRow("claude-3-opus is not") << "claude-3-opus" << false;
        QTest::newRow("sonnet") << "sonnet-4.5" << true;
        QTest::newRow("gemini") << "gemini-2.5-flash" << true;
        QTest::newRow("gemma-4 listed") << "gemma-4" << false;
        QTest::newRow("mistral listed") << "mistral" << false;
        QTest::newRow("mimo") << "mimo-v2" << true;
        QTest::newRow("gpt-5-nano whole id") << "gpt-5-nano" << false;
        QTest::newRow("gpt-5-nano prefix") << "gpt-5-nano-high" << true;
        QTest::newRow("whole ids compare lower-cased") << "GPT-OSS" << false;
        QTest::newRow("llama-4") << "llama-4" << true;
        QTest::newRow("llama-3.1") << "llama-3.1" << false;
        QTest::newRow("deepseek-v4") << "deepseek-v4-pro" << true;
        QTest::newRow("deepseek-v3") << "deepseek-v3" << false;
        QTest::newRow("nova") << "nova" << true;
        QTest::newRow("glm") << "glm-5.2" << true;
        QTest::newRow("kimi") << "kimi-k2.5" << true;
        QTest::newRow("qwen") << "qwen-3.6" << true;
        QTest::newRow("grok") << "grok-4.3" << true;
        QTest::newRow("unknown") << "o3-mini" << false;
    }
    void visionSupport()
    {
        QFETCH(QString, id);
        QFETCH(bool, vision);
        QCOMPARE(ModelCatalog::supportsVision(id), vision);
    }

    void logoNamesFollowTheScheme()
    {
        QCOMPARE(logoAssetName(ProviderBrand::anthropic, LogoColorScheme::dark), QStringLiteral("anthropic-dark"));
        QCOMPARE(logoAssetName(ProviderBrand::anthropic, LogoColorScheme::light), QStringLiteral("anthropic-light"));
        QCOMPARE(logoAssetName(ProviderBrand::google, LogoColorScheme::dark), QStringLiteral("google"));
        QVERIFY(!logoAssetName(ProviderBrand::writer, LogoColorScheme::light));
        QVERIFY(!logoAssetName(ProviderBrand::writer, LogoColorScheme::dark));
        QVERIFY(!logoAssetName(ProviderBrand::tavo, LogoColorScheme::dark));
        QCOMPARE(companyName(ProviderBrand::allenAI), QStringLiteral("Allen Institute for AI"));
        QCOMPARE(accentColor(ProviderBrand::tavo), QColor(0x2D, 0xD4, 0xBF));
    }

    // Every brand draws its shipped logo, or, where none ships, its fallback symbol.
    void everyBrandHasALogoOrFallback()
    {
        QStringList withoutLogo;
        for (ProviderBrand brand : allProviderBrands()) {
            QVERIFY(!fallbackIcon(brand).isEmpty());
            QVERIFY(accentColor(brand).isValid());
            for (LogoColorScheme scheme : {LogoColorScheme::light, LogoColorScheme::dark}) {
                const auto name = logoAssetName(brand, scheme);
                if (!name || BrandLogoLoader::shared().image(*name).isNull())
                    withoutLogo.append(rawValue(brand));
            }
        }
        withoutLogo.removeDuplicates();
        QCOMPARE(withoutLogo, QStringList({"tavo", "reka", "writer", "intel", "together", "fireworks", "cerebras"}));
        QVERIFY(!BrandLogoLoader::shared().image(QStringLiteral("tavo-mark")).isNull());
    }

    void loaderPrefersSvgFallsBackToPngAndReadsOnce()
    {
        QTemporaryDir folder;
        QImage square(4, 4, QImage::Format_ARGB32);
        square.fill(Qt::red);
        QVERIFY(square.save(folder.filePath("only.png")));
        BrandLogoLoader loader(folder.path());
        QCOMPARE(loader.image("only").size(), QSize(4, 4));
        QVERIFY(QFile::remove(folder.filePath("only.png")));
        QCOMPARE(loader.image("only").size(), QSize(4, 4)); // from memory

        QVERIFY(loader.image("later").isNull());
        QVERIFY(square.save(folder.filePath("later.png")));
        QVERIFY(!loader.image("later").isNull()); // a miss is not remembered

        QFile broken(folder.filePath("both.svg"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not an svg");
        broken.close();
        QVERIFY(square.save(folder.filePath("both.png")));
        QVERIFY(!loader.image("both").isNull());
        QVERIFY(loader.image("../both").isNull());
    }

    void knownDefaults()
    {
        QVERIFY(KnownProviderDefaults::baseURL(ProviderBrand::reka));
        QVERIFY(!KnownProviderDefaults::exampleModelID(ProviderBrand::reka));
        QVERIFY(!KnownProviderDefaults::baseURL(ProviderBrand::tavo));
        QCOMPARE(KnownProviderDefaults::allKnownBaseURLs().size(), 16);
        for (const QString &url : KnownProviderDefaults::allKnownBaseURLs()) {
            QVERIFY(url.startsWith("https://"));
            QVERIFY(!url.endsWith('/'));
        }
        QVERIFY(KnownProviderDefaults::baseURL(ProviderBrand::google)->endsWith("/v1beta"));
        QVERIFY(KnownProviderDefaults::baseURL(ProviderBrand::groq)->endsWith("/openai/v1"));
        QCOMPARE(KnownProviderDefaults::exampleModelID(ProviderBrand::openRouter), QStringLiteral("anthropic/claude-sonnet-5"));
    }

    void pricing()
    {
        QCOMPARE(ModelPricingStore::costPer1KTokens("sonnet-4.5", QStringLiteral("free")), 0.008);
        QCOMPARE(ModelPricingStore::costPer1KTokens("SONNET-4.5", QStringLiteral("free")), 0.0);
        QCOMPARE(ModelPricingStore::costPer1KTokens("other", QStringLiteral("Premium")), 0.015);
        QCOMPARE(ModelPricingStore::costPer1KTokens("other", QStringLiteral("basic")), 0.005);
        QCOMPARE(ModelPricingStore::costPer1KTokens("other", std::nullopt), 0.005);
        QCOMPARE(ModelPricingStore::costPer1KTokens("gpt-5.4-nano", std::nullopt), 0.001);
        QCOMPARE(ModelPricingStore::formatCost(0), QStringLiteral("< $0.0001"));
        QCOMPARE(ModelPricingStore::formatCost(-3), QStringLiteral("< $0.0001"));
        QCOMPARE(ModelPricingStore::formatCost(0.0001), QStringLiteral("$0.0001"));
        QCOMPARE(ModelPricingStore::formatCost(0.00999), QStringLiteral("$0.0100"));
        QCOMPARE(ModelPricingStore::formatCost(0.01), QStringLiteral("$0.010"));
        QCOMPARE(ModelPricingStore::formatCost(12.3456), QStringLiteral("$12.346"));
    }
};
OVRI_TEST(ModelCatalogTest);

#include "tst_modelcatalog.moc"

/*
 * Checks what OllamaRegistry learns about a model before it is downloaded: its size, summed from
 * the manifest, and its specs, read from the config the manifest points to. A real registry on
 * loopback covers the ordinary path from push to fetch, and a scripted server supplies manifests
 * of unusual shapes. Both are reached through an environment variable, which has to be set before
 * the first fetch. The name table needs no server, as it checks just the URL that is built.
 */
#include "RegistryOnLoopback.h"

#include "local/OllamaRegistry.h"
#include "support/ScriptedHttpServer.h"
#include "support/TestMain.h"

#include <QTest>

class RegistryTest : public QObject {
    Q_OBJECT

private slots:
    void sizeAndSpecsComeFromARealRegistry()
    {
        RegistryOnLoopback registry;
        QVERIFY(registry.waitUntilServing());
        const QByteArray config = R"({"model_family":"qwen3","model_type":"8.2B","file_type":"Q4_K_M","extra":[1]})";
        const QByteArray weights(300'000, 'w');
        const QByteArray licence = "Apache-2.0";
        registry.push("library/qwen3", "8b", config, {weights, licence});
        registry.push("library/qwen3", "latest", R"({"model_family":"qwen3","model_type":7})", {licence});
        ScopedEnvironment endpoint("OVRI_OLLAMA_REGISTRY_URL", registry.base().toString().toUtf8());

        // The config counts along with the layers: 77 + 300,000 + 10 = 300,087 bytes. Blanks
        // around the name are trimmed first.
        QCOMPARE(TaskRunner::run(OllamaRegistry::fetchSize(" qwen3:8b\n")), config.size() + weights.size() + licence.size());
        QCOMPARE(TaskRunner::run(OllamaRegistry::fetchSpecs("qwen3:8b")), (OllamaModelSpecs{"8.2B", "Q4_K_M", "qwen3"}));
        // A value of another type counts as missing.
        QCOMPARE(TaskRunner::run(OllamaRegistry::fetchSpecs("qwen3")), (OllamaModelSpecs{std::nullopt, std::nullopt, "qwen3"}));
        // An unknown tag or repository gives no size rather than an error.
        QCOMPARE(TaskRunner::run(OllamaRegistry::fetchSize("qwen3:70b")), std::nullopt);
        QCOMPARE(TaskRunner::run(OllamaRegistry::fetchSize("someone/model")), std::nullopt);
    }

    // A name without a tag gets "latest", and "library" goes in front even when the name has a
    // namespace. Empty parts around the colon are dropped, so ":8b" names the model 8b, while ":"
    // leaves nothing to ask for.
    void namesAreCheckedAndSplitAtTheFirstColon_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path"); // empty: no request
        QTest::newRow("tag latest") << "qwen3" << "/v2/library/qwen3/manifests/latest";
        QTest::newRow("tag given") << "qwen3:8b" << "/v2/library/qwen3/manifests/8b";
        QTest::newRow("model only after colon") << ":8b" << "/v2/library/8b/manifests/latest";
        QTest::newRow("namespace") << "someone/model" << "/v2/library/someone/model/manifests/latest";
        QTest::newRow("lone colon") << ":" << "";
        QTest::newRow("empty") << "  " << "";
        QTest::newRow("climbing out") << "../../v2/_catalog" << "";
        QTest::newRow("tag with a path") << "qwen3:8b/../x" << "";
        QTest::newRow("query") << "qwen3?x=1" << "";
        // A pattern whose end anchor also matches before a final line break would let this name
        // through.
        QTest::newRow("line break ending a segment") << "someone\n/model" << "";
    }
    void namesAreCheckedAndSplitAtTheFirstColon()
    {
        QFETCH(QString, name);
        QFETCH(QString, path);
        const std::optional<QUrl> url = OllamaRegistry::manifestURL(name);
        // An empty path in the table stands for a name that gives no URL.
        QCOMPARE(url ? url->path() : QString(), path);
    }

    void manifestsOfOtherShapes()
    {
        ScriptedHttpServer registry;
        ScopedEnvironment endpoint("OVRI_OLLAMA_REGISTRY_URL", registry.url().toString().toUtf8());
        registry.script("GET", "/v2/library/empty/manifests/latest", {ScriptedResponse::json(200, R"({"config":{"size":0},"layers":[{"size":0}]})")});
        registry.script("GET", "/v2/library/layers/manifests/latest", {ScriptedResponse::json(200, R"({"layers":[{"size":5},{"digest":"x"},{"size":7}]})")});
        // A sum of 0 is reported as unknown, not as a model of 0 bytes.
        QCOMPARE(TaskRunner::run(OllamaRegistry::fetchSize("empty")), std::nullopt);
        // The absent config and the layer without a size are passed over: 5 + 7 = 12.
        QCOMPARE(TaskRunner::run(OllamaRegistry::fetchSize("layers")), 12);
        registry.script("GET", "/v2/library/odd/manifests/latest",
                        {ScriptedResponse::json(200, R"({"config":{"size":1e300},"layers":[{"size":-5},{"size":3}]})")});
        QCOMPARE(TaskRunner::run(OllamaRegistry::fetchSize("odd")), 3); // sizes that are no count count nothing
        QCOMPARE(TaskRunner::run(OllamaRegistry::fetchSpecs("layers")), std::nullopt);
        // Without a config there is nothing more to fetch, so the last request is still the one
        // for the manifest.
        QCOMPARE(registry.requests().last().headers.value("accept"), "application/vnd.docker.distribution.manifest.v2+json");
    }
};

OVRI_TEST(RegistryTest);
#include "tst_registry.moc"

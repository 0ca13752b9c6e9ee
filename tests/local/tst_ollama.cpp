/*
 * Tests how LocalAIManager lists, queries, warms, pulls and deletes Ollama models over HTTP. Most
 * tests use ScriptedOllama, which points the manager at a loopback server: a test scripts answers
 * by method and path, runs the manager's task to its end, then checks the manager's state and the
 * recorded requests. Answers have to be scripted before the call that fetches them, and the
 * manager has to detect backends again after the executable comes or goes. The last test uses a
 * fake `ollama serve` process instead and compares the manager's view with that of the official
 * client.
 */
#include "LocalFixture.h"

#include "images/OllamaImageFormat.h"
#include "local/LocalAIError.h"
#include "support/PeerRequirement.h"
#include "support/ScriptedHttpServer.h"
#include "support/TaskRunner.h"
#include "support/TestMain.h"

#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

namespace {

// Wraps the models in the object that /api/tags answers with.
QByteArray tags(const QJsonArray &models)
{
    return QJsonDocument(QJsonObject{{"models", models}}).toJson(QJsonDocument::Compact);
}

// Ollama on a scripted loopback server, with its executable "installed".
struct ScriptedOllama : LocalFixture {
    ScriptedHttpServer ollama;
    // Members are built in order of declaration, so this has to stay below the server whose port
    // it reads.
    ScopedEnvironment port{"OVRI_OLLAMA_PORT", QByteArray::number(ollama.url().port())};

    // The executable has to be in place before detection, because the manager goes by what
    // detection last found.
    ScriptedOllama()
    {
        install(LocalBackend::ollama);
        manager->detectInstalledBackends();
    }

    // Counts by path alone, whatever the method, over all requests since the fixture was built.
    int requestsTo(const QString &path) const
    {
        return int(std::count_if(ollama.requests().begin(), ollama.requests().end(),
                                 [&](const RecordedRequest &r) { return r.path() == path; }));
    }

    // Every pull status the manager showed, in order.
    QStringList pullTexts(const QString &name, const QList<ScriptedResponse> &answers)
    {
        // Scripted and connected before the pull is created, because a pull is under way as soon
        // as pullOllamaModel is called, before its task is run.
        ollama.script("POST", "/api/pull", answers);
        QStringList texts;
        QObject::connect(manager.get(), &LocalAIManager::pullChanged, manager.get(), [this, &texts] {
            // A known fraction is appended to the status, as in "pulling abc — 25% @0.25"; without
            // one the status stands alone. No status at all becomes an empty text.
            const QString text = manager->pullStatus().value_or("") + (manager->pullFraction() ? QString(" @%1").arg(*manager->pullFraction()) : "");
            // The signal may come without a visible change, so a text equal to the last one is
            // dropped. A text that returns after a different one is kept.
            if (texts.isEmpty() || texts.last() != text)
                texts << text;
        });
        TaskRunner::run(manager->pullOllamaModel(name));
        // The lambda writes to a local list, so it must not outlive this call while the manager
        // does.
        QObject::disconnect(manager.get(), &LocalAIManager::pullChanged, manager.get(), nullptr);
        return texts;
    }
};

} // namespace

class OllamaTest : public QObject {
    Q_OBJECT

private slots:
    // Five models go in and three come out. One is left out for being remote, another for its name
    // alone, in which "EMBED" is recognised in capitals too. Sorting ignores case: by character
    // code "Llama3" would come before "flux".
    void theListLeavesOutCloudAndEmbeddingModelsAndIsSortedByName()
    {
        ScriptedOllama f;
        f.ollama.script("GET", "/api/tags", {ScriptedResponse::json(200, tags({
            QJsonObject{{"name", "mistral:7b"}, {"size", qint64(4'100'000'000)}, {"details", QJsonObject{{"parameter_size", ""}, {"family", "llama"}}}},
            QJsonObject{{"name", "Llama3:latest"}, {"capabilities", QJsonArray{"completion"}}, {"details", QJsonObject{{"context_length", 8192}}}},
            QJsonObject{{"name", "gpt-oss:120b-cloud"}, {"remote_host", "https://ollama.com"}},
            QJsonObject{{"name", "Nomic-EMBED-text"}},
            QJsonObject{{"name", "flux:schnell"}, {"capabilities", QJsonArray{"image"}}},
        }))});
        TaskRunner::run(f.manager->refreshOllamaModels(false));

        QVERIFY(f.manager->isOllamaReachable());
        const QList<LocalModelRecord> models = f.manager->ollamaModels();
        QStringList names;
        for (const LocalModelRecord &m : models)
            names << m.displayName;
        QCOMPARE(names, (QStringList{"flux:schnell", "Llama3:latest", "mistral:7b"}));
        QCOMPARE(models[1].contextLength, 8192);
        // Only "completion" is among its capabilities; "image" is what makes flux:schnell an image
        // model.
        QCOMPARE(models[1].isImageGeneration, false);
        // Without a size in the answer the detail leaves the figure out.
        QCOMPARE(models[1].detail, "On this computer");
        QCOMPARE(models[2].id, "ollama:mistral:7b");
        QCOMPARE(models[2].detail, "4.1 GB on this computer");
        // An empty parameter_size counts as missing, not as an empty text.
        QCOMPARE(models[2].paramSize, std::nullopt);
        QCOMPARE(models[2].family, "llama");
        // Image models are offered in a list of their own, which leaves two of the three records
        // for syntheticModels.
        QCOMPARE(f.manager->imageSyntheticModels(), (QList<APIModel>{{"ollama:flux:schnell", "flux:schnell", "image"}}));
        QCOMPARE(f.manager->syntheticModels().size(), 2);

        QCOMPARE(f.manager->installedOllamaModelId("llama3"), std::nullopt); // names are compared exactly
        // A name without a tag stands for its ":latest" tag. "mistral" therefore finds nothing
        // below, since only its 7b tag is installed.
        QCOMPARE(f.manager->installedOllamaModelId("Llama3"), "ollama:Llama3:latest");
        QCOMPARE(f.manager->installedOllamaModelId("mistral"), std::nullopt);
        QCOMPARE(f.manager->installedOllamaModelId("mistral:7b"), "ollama:mistral:7b");

        // Unreachable again: the list empties.
        f.ollama.script("GET", "/api/tags", {ScriptedResponse::json(500, "{}")});
        // An HTTP 500 counts as unreachable, and the records from the earlier refresh are dropped
        // instead of being kept as stale.
        TaskRunner::run(f.manager->refreshOllamaModels(false));
        QVERIFY(!f.manager->isOllamaReachable());
        QVERIFY(f.manager->ollamaModels().isEmpty());
    }

    void withoutTheExecutableTheListIsEmptyAndOllamaIsNotAsked()
    {
        ScriptedOllama f;
        QFile::remove(f.bin + "/ollama");
        // Detection has to run again for the manager to notice that the file is gone.
        f.manager->detectInstalledBackends();
        f.ollama.script("GET", "/api/tags", {ScriptedResponse::json(200, tags({QJsonObject{{"name", "a"}}}))});
        // Passing true is what starts `ollama serve` in other tests; here even that sends no
        // request, although the scripted server would answer.
        TaskRunner::run(f.manager->refreshOllamaModels(true));
        QVERIFY(f.manager->ollamaModels().isEmpty());
        QCOMPARE(f.requestsTo("/api/tags"), 0);

        // Making an Ollama model ready still uses the server that answers.
        const QUrl base = TaskRunner::run(f.manager->ensureReady({.id = "ollama:a", .requestModelId = "a"}));
        QCOMPARE(base, baseURL(LocalBackend::ollama));
    }

    // A status needs an exact name and a usable size_vram. "llama3" does not stand for
    // "llama3:latest" here, unlike in installedOllamaModelId, and an entry without the size, or
    // with one beyond 64 bits, gives no status.
    void statusAndWarmingSpeakOllamasApi()
    {
        ScriptedOllama f;
        f.ollama.script("GET", "/api/ps", {ScriptedResponse::json(200, R"({"models":[
            {"name":"llama3:latest","size_vram":5000,"context_length":4096},
            {"name":"qwen3:8b"}, {"name":"huge","size_vram":1e300}]})")});
        const auto status = TaskRunner::run(f.manager->ollamaModelStatus("llama3:latest"));
        QVERIFY(status);
        QCOMPARE(status->sizeVRAM, 5000);
        QCOMPARE(status->contextLength, 4096);
        QVERIFY(!TaskRunner::run(f.manager->ollamaModelStatus("llama3")));
        QVERIFY(!TaskRunner::run(f.manager->ollamaModelStatus("qwen3:8b")));
        QVERIFY(!TaskRunner::run(f.manager->ollamaModelStatus("huge"))); // no 64-bit size

        // Answers are used in order: 200 for the first warming, 404 for the second, which has to
        // report failure.
        f.ollama.script("POST", "/api/generate", {ScriptedResponse::json(200, "{}"), ScriptedResponse::json(404, "{}")});
        QVERIFY(TaskRunner::run(f.manager->primeOllamaModel("llama3:latest", "30m")));
        QVERIFY(!TaskRunner::run(f.manager->primeOllamaModel("gone", "5m")));
        // The last request is the one for "gone", so the one for llama3:latest is second from the
        // end.
        const RecordedRequest prime = f.ollama.requests().at(f.ollama.requests().size() - 2);
        // The whole body is compared, so a prompt or any other extra key would fail here.
        QCOMPARE(prime.json(), (QJsonObject{{"model", "llama3:latest"}, {"keep_alive", "30m"}}));
        // Warming sends its JSON without a content type, whereas deletion sends one.
        QVERIFY(!prime.headers.contains("content-type"));
    }

    // Each row holds a streamed body of one JSON object per line, the texts to be shown and how
    // often the model list is read again.
    void pullsShowTheirProgressAndOutcome_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("refreshes");
        // Lines that are not JSON or carry no status show nothing, and a total of 0 gives no
        // fraction. The percentage is rounded down: 199 of 200 is 0.995 and shows as 99%, so 100%
        // cannot appear before the end.
        QTest::newRow("success") << QByteArray("{\"status\":\"pulling manifest\"}\nnot json\n"
                                               "{\"status\":\"pulling abc\",\"completed\":50,\"total\":200}\n"
                                               "{\"status\":\"pulling abc\",\"completed\":199,\"total\":200}\n"
                                               "{\"status\":\"writing\",\"completed\":0,\"total\":0}\n"
                                               "{\"completed\":1}\n{\"status\":\"success\"}\n")
                                 << QStringList{"Starting download of qwen3:8b…", "pulling manifest", "pulling abc — 25% @0.25",
                                                "pulling abc — 99% @0.995", "writing", "success", "Done — qwen3:8b is ready."}
                                 << 1;
        // The error ends the pull: the "success" behind it is neither shown nor does it cause a
        // refresh.
        QTest::newRow("error line") << QByteArray("{\"status\":\"pulling manifest\"}\n{\"error\":\"file does not exist\"}\n{\"status\":\"success\"}\n")
                                    << QStringList{"Starting download of qwen3:8b…", "pulling manifest", "Error: file does not exist"} << 0;
        // A stream that closes without "success" is a failure, however far it got.
        QTest::newRow("ended early") << QByteArray("{\"status\":\"pulling abc\",\"completed\":5,\"total\":10}\n")
                                     << QStringList{"Starting download of qwen3:8b…", "pulling abc — 50% @0.5",
                                                    "Download failed: the download ended early"} << 0;
        // Dividing -1e308 by 1e-308 overflows to minus infinity; the fraction is held at 0 so that
        // the percentage stays a number that can be shown.
        QTest::newRow("negative count") << QByteArray("{\"status\":\"pulling abc\",\"completed\":-1e308,\"total\":1e-308}\n")
                                        << QStringList{"Starting download of qwen3:8b…", "pulling abc — 0% @0",
                                                       "Download failed: the download ended early"} << 0;
    }
    void pullsShowTheirProgressAndOutcome()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, texts);
        QFETCH(int, refreshes);
        ScriptedOllama f;
        f.ollama.script("GET", "/api/tags", {ScriptedResponse::json(200, tags({QJsonObject{{"name", "qwen3:8b"}}}))});
        // The name is given with blanks and a line break that must be trimmed from both the texts
        // and the request. The body comes in pieces that can end in the middle of a line, so lines
        // have to be put together again before they are parsed.
        QCOMPARE(f.pullTexts("  qwen3:8b\n", {ScriptedResponse::text(200, body).inPieces(7)}), texts);
        QCOMPARE(f.ollama.requests().first().json(), (QJsonObject{{"model", "qwen3:8b"}, {"stream", true}}));
        // The list is read again after a success alone.
        QCOMPARE(f.requestsTo("/api/tags"), refreshes);
        // Whatever the outcome, the pull's name and fraction are cleared; the last text stays as
        // the status.
        QVERIFY(!f.manager->isPulling());
        QCOMPARE(f.manager->pullingModelName(), std::nullopt);
        QCOMPARE(f.manager->pullFraction(), std::nullopt);
    }

    void aPullThatCannotStartSaysSoAndASecondPullIsDropped()
    {
        ScriptedOllama f;
        QCOMPARE(f.pullTexts("nope", {ScriptedResponse::json(404, "{}")}).last(),
                 "Could not start the download — is the model name right?");

        ScriptedResponse slow = ScriptedResponse::text(200, "{\"status\":\"pulling manifest\"}\n{\"status\":\"success\"}\n").inPieces(30);
        // The pauses keep the first pull running while the second is asked for.
        slow.pause = std::chrono::milliseconds(200);
        f.ollama.script("POST", "/api/pull", {slow});
        auto first = f.manager->pullOllamaModel("first");
        // True before the task is run, and this is what lets the second call see a pull in
        // progress.
        QVERIFY(f.manager->isPulling());
        // Returns without waiting for the first pull and without taking over its name or status.
        TaskRunner::run(f.manager->pullOllamaModel("second"));
        QCOMPARE(f.manager->pullingModelName(), "first");
        TaskRunner::run(std::move(first));
        QCOMPARE(f.manager->pullStatus(), "Done — first is ready.");
        QCOMPARE(f.requestsTo("/api/pull"), 2); // "nope" and "first"
    }

    // Ollama's 404 does not stop the list from being read again, so a model that is already gone
    // also leaves the list. The deletion is the first request because the reread follows it.
    void deletionAsksOllamaAndRereadsTheList()
    {
        ScriptedOllama f;
        f.ollama.script("DELETE", "/api/delete", {ScriptedResponse::json(404, R"({"error":"not found"})")});
        f.ollama.script("GET", "/api/tags", {ScriptedResponse::json(200, tags({}))});
        TaskRunner::run(f.manager->deleteOllamaModel("unknown:1b"));
        const RecordedRequest deletion = f.ollama.requests().first();
        QCOMPARE(deletion.method, "DELETE");
        QCOMPARE(deletion.headers.value("content-type"), "application/json");
        QCOMPARE(deletion.json(), (QJsonObject{{"model", "unknown:1b"}}));
        QCOMPARE(f.requestsTo("/api/tags"), 1);
        // Deleting leaves the pull status alone, even when Ollama reports an error.
        QCOMPARE(f.manager->pullStatus(), std::nullopt);
    }

    // The official Ollama client reads the fake Ollama the way we do: the list, a pull with its progress, the
    // deletion, and an image model's picture.
    void theOfficialClientAndWeReadTheFakeOllamaAlike()
    {
        const QFileInfo script(OVRI_OLLAMA_CLIENT_SCRIPT);
        if (!QFileInfo::exists(script.dir().filePath("node_modules/ollama")))
            SKIP_OR_FAIL_WITHOUT_PEER("tests/peers has no node_modules: run scripts/setup");
        LocalFixture f;
        f.install(LocalBackend::ollama);
        f.setOllamaModels({QJsonObject{{"name", "llama3:latest"}, {"size", 1000}},
                           QJsonObject{{"name", "flux:schnell"}, {"size", 1000}, {"capabilities", QJsonArray{"image"}}}});
        f.manager->detectInstalledBackends();
        TaskRunner::run(f.manager->refreshOllamaModels(true)); // starts the fake `ollama serve`
        QVERIFY2(f.manager->isOllamaReachable(), qPrintable(f.manager->serverLog(LocalBackend::ollama)));
        // Reads the manager's list anew at each call, so the same check works after the pull and
        // after the deletion.
        const auto ourNames = [&] {
            QStringList names;
            for (const LocalModelRecord &model : f.manager->ollamaModels())
                names << model.displayName;
            return names;
        };
        const QStringList listed{"flux:schnell", "llama3:latest"};
        QCOMPARE(ourNames(), listed);

        QProcess client;
        // The manager's base URL carries a path, while the client is given just scheme, host and
        // port.
        const QString host = baseURL(LocalBackend::ollama).adjusted(QUrl::RemovePath).toString();
        client.start(OVRI_NODE_PROGRAM, {script.filePath(), host, "qwen3:8b", "flux:schnell"});
        // The process counts as starting right after start(), so this cannot pass too early. If
        // the program can't be started it passes with no output, and the comparison of "listed"
        // below fails.
        QTRY_VERIFY_WITH_TIMEOUT(client.state() == QProcess::NotRunning, 60'000);
        const QJsonObject read = QJsonDocument::fromJson(client.readAllStandardOutput()).object();
        QVERIFY2(!read.contains("error"), qPrintable(read.value("error").toString()));
        QCOMPARE(read.value("listed").toVariant().toStringList(), listed);
        QCOMPARE(read.value("progress").toVariant().toStringList(),
                 (QStringList{"pulling manifest", "pulling abc 50/200", "pulling abc 200/200", "verifying sha256 digest", "success"}));
        QCOMPARE(read.value("afterPull").toVariant().toStringList(), (QStringList{"flux:schnell", "llama3:latest", "qwen3:8b"}));
        // The client removes what it pulled, so our own pull below begins from the same two
        // models.
        QCOMPARE(read.value("afterDelete").toVariant().toStringList(), listed);

        TaskRunner::run(f.manager->pullOllamaModel("qwen3:8b"));
        QCOMPARE(f.manager->pullStatus(), "Done — qwen3:8b is ready.");
        QCOMPARE(ourNames(), (QStringList{"flux:schnell", "llama3:latest", "qwen3:8b"}));
        TaskRunner::run(f.manager->deleteOllamaModel("qwen3:8b"));
        QCOMPARE(ourNames(), listed);
        const GeneratedImageResult picture = TaskRunner::run(OllamaImageFormat::generate("flux:schnell", "a cat"));
        // Both sides ask the same fake for a picture, so equal sizes show that ours was decoded
        // completely.
        QCOMPARE(picture.data.size(), read.value("pictureBytes").toInt());
        // The hex escape ends at "P", which is no hex digit, so these are the four bytes that open
        // a PNG file.
        QVERIFY(picture.data.startsWith("\x89PNG"));
    }
};

OVRI_TEST(OllamaTest);
#include "tst_ollama.moc"

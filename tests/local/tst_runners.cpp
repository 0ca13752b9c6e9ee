/*
 * Tests how LocalAIManager::ensureReady starts, reuses, replaces and gives up on local model
 * servers. LocalFixture installs fake runners whose behaviour is set through FAKE_RUNNER_MODE and
 * keeps the command line of each start, so the tests can count processes and compare their
 * arguments. The mode has to be set before the call that starts a runner. Since one spawned server
 * is active at a time, asking for another model ends the previous server first. The final test
 * leaves processes aside and feeds RunnerLog directly.
 */
#include "LocalFixture.h"

#include "local/LocalAIError.h"
#include "local/RunnerLog.h"
#include "providers/NetworkError.h"
#include "support/TaskRunner.h"
#include "support/TestMain.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// A model given by path. isFile makes llama-server receive it with -m, and the id carries the same
// path, which identifies the running server later.
LocalModelRecord fileModel(const QString &path)
{
    return {.id = "llamacpp:" + path, .requestModelId = path, .backend = LocalBackend::llamaCpp,
            .displayName = QFileInfo(path).fileName(), .detail = "GGUF file on this computer", .source = path, .isFile = true};
}

// A model given by repository name; for llama.cpp this leads to -hf instead of -m.
LocalModelRecord repoModel(LocalBackend backend, const QString &repo)
{
    return {.id = idPrefix(backend) + ":" + repo, .requestModelId = repo, .backend = backend, .displayName = repo,
            .detail = "Downloads on first chat · " + repo, .source = repo, .isFile = false};
}

// Runs the task and returns the text of its UserFacingError, or an empty string if it succeeds, so
// comparing with a message also fails when no error came. Other exceptions pass through to the
// test.
QString failureOf(QCoro::Task<QUrl> task)
{
    try {
        TaskRunner::run(std::move(task), std::chrono::seconds(60));
    } catch (const UserFacingError &error) {
        return error.text();
    }
    return QString();
}

} // namespace

class RunnersTest : public QObject {
    Q_OBJECT

private slots:
    void aModelFileIsLoadedAndItsRunningServerReused()
    {
        LocalFixture f;
        f.install(LocalBackend::llamaCpp);
        QStringList statuses;
        QObject watcher; // goes before what it writes to
        // Notes each status once, in order of first appearance, since the signal can repeat the
        // same one.
        connect(f.manager.get(), &LocalAIManager::spawnedChanged, &watcher, [&] {
            if (f.manager->startupStatus() && !statuses.contains(*f.manager->startupStatus()))
                statuses << *f.manager->startupStatus();
        });
        const LocalModelRecord phi = fileModel("/models/phi.gguf");
        QCOMPARE(TaskRunner::run(f.manager->ensureReady(phi)), baseURL(LocalBackend::llamaCpp));
        QCOMPARE(statuses.first(), "Loading phi.gguf…");
        // While the server loads, its own output replaces the opening status.
        QVERIFY(statuses.contains(QString("llama-server listening on 127.0.0.1:%1").arg(port(LocalBackend::llamaCpp))));
        QCOMPARE(f.manager->startupStatus(), std::nullopt);
        QVERIFY(!f.manager->isStartingServer());
        QCOMPARE(f.manager->activeSpawned(), (LocalAIManager::SpawnedServer{LocalBackend::llamaCpp, phi.id}));
        QCOMPARE(f.starts(), (QList<QPair<QString, QStringList>>{{"llama-server",
                  {"-m", "/models/phi.gguf", "--port", QString::number(port(LocalBackend::llamaCpp)), "--host", "127.0.0.1"}}}));

        statuses.clear();
        // The same model is already being served, so the answer comes without a new process or any
        // startup status.
        QCOMPARE(TaskRunner::run(f.manager->ensureReady(phi)), baseURL(LocalBackend::llamaCpp));
        QCOMPARE(f.starts().size(), 1);
        QVERIFY(statuses.isEmpty());
    }

    void twoRequestsAtOnceStartOneServer()
    {
        LocalFixture f;
        f.install(LocalBackend::mlx);
        // Holds back readiness, so that the second request comes while the first is still starting
        // the server.
        f.set("FAKE_RUNNER_MODE", "ready-after:1");
        const LocalModelRecord model = repoModel(LocalBackend::mlx, "org/Model-4bit");
        auto first = f.manager->ensureReady(model);
        // Made before either task is run. It has to join the start in progress, as a second
        // process would want the same port.
        auto second = f.manager->ensureReady(model);
        QCOMPARE(TaskRunner::run(std::move(first)), baseURL(LocalBackend::mlx));
        QCOMPARE(TaskRunner::run(std::move(second)), baseURL(LocalBackend::mlx));
        QCOMPARE(f.starts(), (QList<QPair<QString, QStringList>>{{"mlx_lm.server",
                  {"--model", "org/Model-4bit", "--port", QString::number(port(LocalBackend::mlx)), "--host", "127.0.0.1"}}}));
    }

    void anMLXServerIsReadyOnceItAnswers()
    {
        // The server listens only once its model is loaded, and its model list names what its cache holds,
        // not the model it was given (a path with ~, a repository without an index file).
        LocalFixture f;
        f.install(LocalBackend::mlx);
        f.set("FAKE_RUNNER_MODE", "ready-after:1");
        QCOMPARE(TaskRunner::run(f.manager->ensureReady(repoModel(LocalBackend::mlx, "~/models/Local-4bit"))),
                 baseURL(LocalBackend::mlx));
        QCOMPARE(f.manager->startupStatus(), std::nullopt);
    }

    // Both llama.cpp models use the same port, so the second server can't come up until the first
    // has let go of it. The old process therefore has to be gone, not merely asked to end, before
    // the next start.
    void switchingModelsWaitsForTheOldServerToGo()
    {
        LocalFixture f;
        f.install(LocalBackend::llamaCpp);
        f.install(LocalBackend::mlx);
        f.set("FAKE_RUNNER_MODE", "linger"); // ignores the request to end: it has to be killed
        TaskRunner::run(f.manager->ensureReady(repoModel(LocalBackend::llamaCpp, "org/A-GGUF")));
        TaskRunner::run(f.manager->ensureReady(fileModel("/models/b.gguf")));
        const QList<QPair<QString, QStringList>> starts = f.starts();
        QCOMPARE(starts.size(), 2);
        // The flag and the model are enough to tell the two starts apart.
        QCOMPARE(starts[0].second.mid(0, 2), (QStringList{"-hf", "org/A-GGUF"}));
        QCOMPARE(starts[1].second.mid(0, 2), (QStringList{"-m", "/models/b.gguf"}));
        QCOMPARE(f.manager->activeSpawned()->modelId, "llamacpp:/models/b.gguf");

        // An MLX model replaces the llama.cpp server too.
        TaskRunner::run(f.manager->ensureReady(repoModel(LocalBackend::mlx, "org/C")));
        QCOMPARE(f.manager->activeSpawned()->backend, LocalBackend::mlx);
        QCOMPARE(f.starts().size(), 3);
    }

    void failuresSayWhatHappened()
    {
        LocalFixture f;
        // Asked before anything is installed, so the message has to say how to get the program.
        QCOMPARE(failureOf(f.manager->ensureReady(fileModel("/m.gguf"))),
                 "Llama.cpp isn't installed on this computer. Install it (download it from "
                 "https://github.com/ggml-org/llama.cpp/releases) — see Settings → Llama.cpp.");

        f.install(LocalBackend::llamaCpp);
        f.set("FAKE_RUNNER_MODE", "exit:error: failed to load model '/m.gguf'");
        // The runner's output goes into the message as it was printed, including the line break at
        // its end.
        QCOMPARE(failureOf(f.manager->ensureReady(fileModel("/m.gguf"))),
                 "Llama.cpp couldn't start: error: failed to load model '/m.gguf'\n");
        // A failed start leaves nothing behind that would block the next attempt.
        QCOMPARE(f.manager->activeSpawned(), std::nullopt);
        QVERIFY(!f.manager->isStartingServer());
        QCOMPARE(f.manager->startupStatus(), std::nullopt);

        // Another program on the runner's port: nothing is started.
        f.set("FAKE_RUNNER_MODE", "ready");
        QTcpServer squatter;
        // Takes the port on the loopback address, where the runner would listen.
        QVERIFY(squatter.listen(QHostAddress::LocalHost, quint16(port(LocalBackend::llamaCpp))));
        QCOMPARE(failureOf(f.manager->ensureReady(fileModel("/m.gguf"))),
                 QString("Llama.cpp couldn't start: port %1 is already in use by another program").arg(port(LocalBackend::llamaCpp)));
        // The one start is the failed attempt above; the port is checked before a process is
        // launched.
        QCOMPARE(f.starts().size(), 1);
    }

    // Cancelling ends the wait of one caller, not the server, which other callers may be waiting
    // for. Stopping the server takes a separate call.
    void aStoppedCallerLeavesTheStartGoing()
    {
        LocalFixture f;
        f.install(LocalBackend::llamaCpp);
        f.set("FAKE_RUNNER_MODE", "unready"); // answers 503 for ever
        CancellationToken stop;
        auto waiting = f.manager->ensureReady(fileModel("/m.gguf"), stop);
        // The runner has to start first, which takes a while on a busy machine.
        QTRY_VERIFY_WITH_TIMEOUT(f.manager->startupStatus() && f.manager->startupStatus()->contains("listening"), 60000);
        stop.cancel();
        // The stopped caller gets a NetworkError instead of a URL.
        QVERIFY_THROWS_EXCEPTION(NetworkError, TaskRunner::run(std::move(waiting)));
        QVERIFY(f.manager->isStartingServer());
        QVERIFY(f.manager->activeSpawned());

        f.manager->stopSpawnedServer();
        // stopSpawnedServer does not wait for the start to wind down, so the state has to be
        // polled.
        QTRY_VERIFY_WITH_TIMEOUT(!f.manager->isStartingServer(), 60000);
        QCOMPARE(f.manager->activeSpawned(), std::nullopt);
    }

    // The first refresh starts `ollama serve`; the second refresh and ensureReady find it
    // answering, so one start is recorded for all three.
    void ollamaServeIsStartedOnceWhenNothingAnswers()
    {
        LocalFixture f;
        f.install(LocalBackend::ollama);
        f.setOllamaModels({QJsonObject{{"name", "qwen3:8b"}, {"size", qint64(5'000'000'000)}}});
        f.manager->detectInstalledBackends();
        TaskRunner::run(f.manager->refreshOllamaModels(true));
        QVERIFY2(f.manager->isOllamaReachable(), qPrintable(f.manager->serverLog(LocalBackend::ollama)));
        QCOMPARE(f.manager->ollamaModels().size(), 1);
        TaskRunner::run(f.manager->refreshOllamaModels(true));
        QCOMPARE(TaskRunner::run(f.manager->ensureReady(f.manager->ollamaModels()[0])), baseURL(LocalBackend::ollama));
        QCOMPARE(f.starts(), (QList<QPair<QString, QStringList>>{{"ollama", {"serve"}}}));
        QVERIFY(f.manager->isManagedOllamaRunning());
    }

    // Just the last line counts: if it is blank there is no status, even with text above it. A
    // line of 130 characters is cut to 120.
    void theLogKeepsCharactersWholeAndTheStatusFollowsItsLastLine_data()
    {
        QTest::addColumn<QString>("chunk");
        QTest::addColumn<QString>("status"); // empty: none
        QTest::newRow("last line") << "loading\nmodel ready\n" << "model ready";
        QTest::newRow("spaces only") << "loading\n \t \n" << "";
        QTest::newRow("long line cut") << QString(130, 'x') << QString(120, 'x');
    }
    void theLogKeepsCharactersWholeAndTheStatusFollowsItsLastLine()
    {
        QFETCH(QString, chunk);
        QFETCH(QString, status);
        QCOMPARE(RunnerLog::statusLine(chunk).value_or(QString()), status);

        RunnerLog log;
        const QByteArray text = "schön ✓ ";
        QString seen;
        // Fed byte by byte, ö arrives in two parts and ✓ in three. append has to hold back an
        // unfinished character and return it once complete, or replacement characters would show
        // up in what was seen.
        for (int i = 0; i < 1000; ++i)
            for (const char byte : text)
                seen += log.append(QByteArray(1, byte));
        QCOMPARE(seen, QString::fromUtf8(text).repeated(1000));
        // 1000 rounds of 8 characters exceed what the log keeps. It drops the oldest text, while
        // append has already handed out everything.
        QCOMPARE(log.text().size(), RunnerLog::maxCharacters);
        QVERIFY(log.text().endsWith(QString::fromUtf8(text)));
    }
};

OVRI_TEST(RunnersTest);
#include "tst_runners.moc"

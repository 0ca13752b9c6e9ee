/*
 * Checks what LocalAIManager finds on disk, remembers across restarts and deletes. Tests that need
 * a manager make their own LocalFixture and work on its manager, folders and stored settings. For
 * stored state there are two paths: change something through the manager and restart, or drop the
 * manager, write the raw value and open a new one. A runner added or removed on disk shows up
 * after detectInstalledBackends is called again.
 */
#include "LocalFixture.h"

#include "core/RecoveredValues.h"
#include "support/TestMain.h"

#include <QSignalSpy>
#include <QTest>

class LocalManagerTest : public QObject {
    Q_OBJECT

private slots:
    void detectionFindsTheInstalledRunnersOnly()
    {
        LocalFixture f;
        f.install(LocalBackend::ollama);
        f.install(LocalBackend::mlx);
        f.manager->detectInstalledBackends();
        QCOMPARE(f.manager->installed(), (QSet<LocalBackend>{LocalBackend::ollama, LocalBackend::mlx}));

        // A second detection replaces the earlier result and does not add to it: Ollama drops out,
        // llama.cpp comes in and MLX stays.
        QFile::remove(f.bin + "/ollama");
        f.install(LocalBackend::llamaCpp);
        f.manager->detectInstalledBackends();
        QCOMPARE(f.manager->installed(), (QSet<LocalBackend>{LocalBackend::llamaCpp, LocalBackend::mlx}));
    }

    void executableSearchSkipsEmptyPathPiecesAndEndsInTheUsualFolders()
    {
        LocalFixture f;
        const QString first = f.home.path() + "/a";
        const QString second = f.home.path() + "/b";
        QDir().mkpath(first);
        QDir().mkpath(second + "/tool"); // a folder of that name is no executable
        QFile::copy(QStringLiteral(OVRI_SOURCE_DIR "/tests/local/fake_runner.py"), first + "/tool");
        // The PATH is "b::a". The search meets the folder b/tool first, then the empty piece
        // between the colons, and must pass over both to reach a/tool.
        ScopedEnvironment path("PATH", (second + "::" + first).toUtf8());
        QCOMPARE(LocalAIManager::resolveBinary("tool"), first + "/tool");

        // The user's Python folders come last.
        QDir().mkpath(f.home.path() + "/Library/Python/3.11/bin");
        // This folder is not in the PATH set above, so the program can be found through the
        // built-in list of folders alone.
        QFile::copy(QStringLiteral(OVRI_SOURCE_DIR "/tests/local/fake_runner.py"), f.home.path() + "/Library/Python/3.11/bin/pytool");
        QCOMPARE(LocalAIManager::resolveBinary("pytool"), f.home.path() + "/Library/Python/3.11/bin/pytool");
        QCOMPARE(LocalAIManager::resolveBinary("no-such-tool"), std::nullopt);
    }

    void userModelsAreAddedOnceAndSurviveARestart()
    {
        LocalFixture f;
        // Counts how often the list really changes, so a call that is ignored must also stay
        // silent.
        QSignalSpy changed(f.manager.get(), &LocalAIManager::modelsChanged);
        f.manager->addUserModel(LocalBackend::llamaCpp, "  /Users/me/models/phi.gguf\n", true);
        f.manager->addUserModel(LocalBackend::llamaCpp, "/Users/me/models/phi.gguf", true);
        f.manager->addUserModel(LocalBackend::llamaCpp, "org/Model-GGUF", false);
        f.manager->addUserModel(LocalBackend::mlx, "org/Model-GGUF", false);
        f.manager->addUserModel(LocalBackend::mlx, "   ", false);
        f.manager->addUserModel(LocalBackend::llamaCpp, "--api-key-file=/etc/shadow", true);
        // Six calls, three changes. The second path equals the first once its blanks and newline
        // are trimmed, the blank source is nothing to add, and a source that reads like a
        // command-line option is refused. The same repository counts twice because the backend is
        // part of the id.
        QCOMPARE(changed.size(), 3);

        f.restart();
        // Read after the restart, so these records come from storage, in the order they were
        // added.
        const QList<LocalModelRecord> models = f.manager->userModels();
        QCOMPARE(models.size(), 3);
        QCOMPARE(models[0].id, "llamacpp:/Users/me/models/phi.gguf");
        QCOMPARE(models[0].displayName, "phi.gguf");
        QCOMPARE(models[0].detail, "GGUF file on this computer");
        QCOMPARE(models[0].isFile, true);
        QCOMPARE(models[1].id, "llamacpp:org/Model-GGUF");
        // A repository has no file yet, so its detail announces the download. Compare the first
        // record, whose file is already there.
        QCOMPARE(models[1].detail, "Downloads on first chat · org/Model-GGUF");
        QCOMPARE(models[1].isFile, false);
        QCOMPARE(models[2].id, "mlx:org/Model-GGUF");

        QVERIFY(f.manager->owns("mlx:org/Model-GGUF"));
        QVERIFY(!f.manager->owns("ollama:qwen3:8b"));
        // The three records also appear as API models, with their id, display name and the type
        // "text". That is why the image list stays empty.
        QCOMPARE(f.manager->syntheticModels().size(), 3);
        QCOMPARE(f.manager->syntheticModels()[0], (APIModel{"llamacpp:/Users/me/models/phi.gguf", "phi.gguf", "text"}));
        QVERIFY(f.manager->imageSyntheticModels().isEmpty());
    }

    void aBadStoredRecordIsKeptAsideWithoutLosingTheOthers()
    {
        LocalFixture f;
        // The stored array gets three entries: this complete one, a copy without the required
        // detail, and a bare number. One should survive.
        const QJsonObject good{{"id", "mlx:a/b"}, {"requestModelId", "a/b"}, {"backend", "mlx"}, {"displayName", "a/b"}, {"detail", "d"}};
        QJsonObject noDetail = good;
        noDetail.remove("detail");
        noDetail["id"] = "mlx:c/d";
        const QByteArray stored = QJsonDocument(QJsonArray{good, noDetail, 42}).toJson(QJsonDocument::Compact);
        // The manager has to go before the setting is overwritten, so that the one made by open()
        // reads these bytes and doesn't start from a list already in memory.
        f.manager.reset();
        f.defaults->setData("tavo_local_models", stored);
        f.open();

        QCOMPARE(f.manager->userModels().size(), 1);
        QCOMPARE(f.manager->userModels()[0].id, "mlx:a/b");
        QVERIFY(f.manager->keptAsidePath());
        QFile aside(*f.manager->keptAsidePath());
        QVERIFY(aside.open(QIODevice::ReadOnly));
        // The copy put aside is the stored value byte for byte, good record included, and not just
        // the entries that failed.
        QCOMPARE(aside.readAll(), stored);

        // Adding a model writes the list anew from the records that could be read. After the
        // restart it holds a/b and e/f, with nothing left to put aside.
        f.manager->addUserModel(LocalBackend::mlx, "e/f", false);
        f.restart();
        QCOMPARE(f.manager->userModels().size(), 2);
        QVERIFY(!f.manager->keptAsidePath()); // the list reads whole now
    }

    void removingDeletesOnlyDownloadedFiles()
    {
        LocalFixture f;
        const QString models = f.manager->modelsFolder();
        QDir().mkpath(models);
        const QString downloaded = models + "/org_Model__m.Q4_K_M.gguf";
        const QString picked = f.home.path() + "/picked.gguf";
        const QString outside = f.home.path() + "/outside.gguf";
        // Opening for writing is enough to create each file, and empty ones will do, since just
        // their existence is checked.
        for (const QString &path : {downloaded, picked, outside}) {
            QFile file(path);
            file.open(QIODevice::WriteOnly);
        }
        // A link in the Models folder that leads out of it, and a path that only starts like the folder.
        QFile::link(outside, models + "/escape.gguf");
        QDir().mkpath(models + "-other");
        QFile::copy(picked, models + "-other/x.gguf");

        // Four records, of which only the first names a file that truly lies in the Models folder.
        // Deciding by the start of the path would also catch the link and the "-other" folder.
        for (const QString &source : {downloaded, picked, models + "/escape.gguf", models + "-other/x.gguf"})
            f.manager->addUserModel(LocalBackend::llamaCpp, source, true);
        // Removing replaces the manager's list, so walk a copy of it.
        const QList<LocalModelRecord> added = f.manager->userModels();
        for (const LocalModelRecord &record : added)
            f.manager->removeUserModel(record.id);

        // The records go in every case; whether the file goes with them is a separate decision.
        QVERIFY(f.manager->userModels().isEmpty());
        QVERIFY(!QFile::exists(downloaded));
        QVERIFY(QFile::exists(picked));
        // This is the target of the link. What becomes of the link itself is left open here.
        QVERIFY(QFile::exists(outside));
        QVERIFY(QFile::exists(models + "-other/x.gguf"));
    }

    void sizesAreWrittenInDecimalUnits_data()
    {
        QTest::addColumn<qint64>("bytes"); // -1: unknown
        QTest::addColumn<QString>("text");
        QTest::newRow("unknown") << qint64(-1) << "On this computer";
        // Zero bytes is treated like an unknown size, so no "0 MB" is shown.
        QTest::newRow("zero") << qint64(0) << "On this computer";
        // The unit is chosen from the bytes before rounding: 999.6 MB is below a gigabyte, stays
        // in MB and rounds to 1000.
        QTest::newRow("just below a gigabyte") << qint64(999'600'000) << "1000 MB on this computer";
        QTest::newRow("a gigabyte") << qint64(1'000'000'000) << "1.0 GB on this computer";
    }
    void sizesAreWrittenInDecimalUnits()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        // The table holds plain numbers, so a negative one is turned into nullopt here.
        QCOMPARE(LocalAIManager::formatBytes(bytes < 0 ? std::nullopt : std::optional(bytes)), text);
    }

    void keepAliveIsStoredOnlyOnceChosen()
    {
        LocalFixture f;
        f.manager.reset();
        // "10m" is none of the durations offered, so it has to be read as the default.
        f.defaults->setValue("ollama_keep_alive_duration", "10m");
        f.open();
        QCOMPARE(f.manager->ollamaKeepAliveDuration(), OllamaKeepAliveDuration::fiveMinutes);
        // Falling back to five minutes must not write anything: the stored text stays until the
        // user chooses.
        QCOMPARE(f.defaults->value("ollama_keep_alive_duration").toString(), "10m");
        // An explicit choice does replace the stored text, which the restart proves.
        f.manager->setOllamaKeepAliveDuration(OllamaKeepAliveDuration::oneHour);
        f.restart();
        QCOMPARE(f.manager->ollamaKeepAliveDuration(), OllamaKeepAliveDuration::oneHour);
    }
};

OVRI_TEST(LocalManagerTest);
#include "tst_localmanager.moc"

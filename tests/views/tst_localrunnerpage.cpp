/*
 * Drives the page model of the local runners and the runner list of the settings sidebar against a
 * manager whose runners are fakes. Each test builds its own fixture, changes something through it
 * or the manager (a runner installed, a server spawned, a model added) and then reads back the
 * texts and maps that a view would show. A new installation shows after another look, which here
 * comes from appear(), a change of backend or detectInstalledBackends(). Server states that settle
 * later are awaited with the QTRY macros, while direct results are compared at once.
 */
#include "local/LocalFixture.h"
#include "providers/CustomProviderStore.h"
#include "providers/ModelPreferencesStore.h"
#include "providers/ProviderLogoStore.h"
#include "support/TaskRunner.h"
#include "support/TestMain.h"
#include "views/local/LocalRunnerPageModel.h"
#include "views/settings/SettingsSidebarModel.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

namespace {

// The page's model on a private manager whose runners are the fake runner.
struct RunnerPageFixture : LocalFixture {
    // The base class is built before this member and destroyed after it, so the manager outlives
    // the page that was given it.
    LocalRunnerPageModel page{*manager};

    // The backend is set before appear(), so that the look appear() takes is for this runner.
    void show(const QString &backend)
    {
        page.setBackend(backend);
        page.appear();
    }
};

} // namespace

class LocalRunnerPageTest : public QObject {
    Q_OBJECT

private slots:
    void ollamaStartsOnlyWhenAskedAndShowsItsLog()
    {
        RunnerPageFixture f;
        f.show("ollama");
        QCOMPARE(f.page.statusText(), "Not installed");
        QCOMPARE(f.page.statusAction(), QString());
        f.install(LocalBackend::ollama);
        // The list is prepared while no server runs. It becomes visible as the one ready model
        // once the server is up.
        f.setOllamaModels(QJsonArray{QJsonObject{{"name", "llama3.2:latest"}, {"model", "llama3.2:latest"}, {"size", 2'000'000'000}}});
        f.page.appear(); // "Check again"
        QVERIFY(f.page.isInstalled());
        // The installation is known as soon as appear() returns, but the state of the server may
        // settle later, hence the wait.
        QTRY_COMPARE(f.page.statusText(), "Installed — server not running");
        QCOMPARE(f.page.statusAction(), "start");
        QCOMPARE(f.page.emptyModelsText(), "Start the server to see your models.");
        QVERIFY(f.starts().isEmpty()); // opening the page never starts Ollama

        // While the server comes up the page says it is starting, as the other runners' pages do.
        QStringList shown;
        // Records each change of the status text in order. On the empty list value(-1) gives an
        // empty string, so the first text is appended, and a signal that leaves the text as it was
        // adds nothing.
        const QMetaObject::Connection watching = connect(&f.page, &LocalRunnerPageModel::stateChanged, this, [&] {
            if (shown.value(shown.size() - 1) != f.page.statusText())
                shown.append(f.page.statusText());
        });
        f.page.startOllama();
        QTRY_COMPARE_WITH_TIMEOUT(f.page.statusText(), "Running — 1 model ready", 20000);
        // The lambda refers to the local list, which is destroyed before the fixture and its page,
        // so the connection has to end before the test does.
        disconnect(watching);
        QCOMPARE(shown.value(0), "Starting…");
        QVERIFY2(!shown.contains("Installed — server not running"), qPrintable(shown.join(" | ")));
        QCOMPARE(f.page.statusAction(), QString());
        QCOMPARE(f.page.models().first().toMap().value("displayName").toString(), "llama3.2:latest");
        QTRY_VERIFY(f.page.serverLog().contains("ollama listening"));

        // With the server already up, startOllama() has the models read again: the count goes from
        // 1 to 0 and the wording from "model" to "models".
        f.setOllamaModels({});
        f.page.startOllama();
        QTRY_COMPARE(f.page.statusText(), "Running — 0 models ready");
        QCOMPARE(f.page.emptyModelsText(), "No chat models pulled yet — grab one below.");
    }

    void aSpawnedServerShowsAsRunningUntilStopped()
    {
        RunnerPageFixture f;
        f.install(LocalBackend::llamaCpp);
        f.install(LocalBackend::mlx);
        f.show("llamaCpp");
        QCOMPARE(f.page.statusText(), "Installed — starts automatically when you chat");
        f.manager->addUserModel(LocalBackend::llamaCpp, "/models/phi.gguf", true);
        const LocalModelRecord phi = f.manager->userModels().first();
        // The task is run to its end here, so the status below is compared without a retry.
        TaskRunner::run(f.manager->ensureReady(phi));
        QCOMPARE(f.page.statusText(), "Server running");
        QCOMPARE(f.page.statusAction(), "stop");
        QVERIFY(f.page.models().first().toMap().value("running").toBool());
        QTRY_VERIFY(f.page.serverLog().contains("llama-server listening"));

        // Another runner's page does not offer to stop it.
        f.page.setBackend("mlx");
        QCOMPARE(f.page.statusText(), "Installed — starts automatically when you chat");
        QCOMPARE(f.page.statusAction(), QString());
        QVERIFY(f.page.models().isEmpty());

        f.page.setBackend("llamaCpp");
        // The stop is only asked for here. The status and the model's running flag follow once the
        // server has ended.
        f.page.stopServer();
        QTRY_COMPARE(f.page.statusText(), "Installed — starts automatically when you chat");
        QVERIFY(!f.page.models().first().toMap().value("running").toBool());
    }

    void theSettingsListShowsWhichRunnersAreInstalledAndRunning()
    {
        RunnerPageFixture f;
        SettingsSidebarModel list(CustomProviderStore::shared(), ModelPreferencesStore::shared(), ProviderLogoStore::shared(),
                                  *f.manager);
        // Turns each row into one string, such as "local:ollama installed running", so that one
        // comparison covers the order and both flags.
        const auto shown = [&list] {
            QStringList rows;
            for (const QVariant &row : list.localRunners()) {
                const QVariantMap values = row.toMap();
                rows.append(values.value("selectionId").toString()
                            + (values.value("isInstalled").toBool() ? " installed" : "")
                            + (values.value("isActive").toBool() ? " running" : ""));
            }
            return rows;
        };
        QCOMPARE(shown(), (QStringList{"local:ollama", "local:llamaCpp", "local:mlx"}));

        QSignalSpy changes(&list, &SettingsSidebarModel::localRunnersChanged);
        f.install(LocalBackend::ollama);
        f.install(LocalBackend::llamaCpp);
        f.manager->detectInstalledBackends();
        // Both runners are found by a single look, so the list reports one change and not two.
        QCOMPARE(changes.count(), 1);
        QCOMPARE(shown(), (QStringList{"local:ollama installed", "local:llamaCpp installed", "local:mlx"}));

        f.page.startOllama();
        QTRY_COMPARE_WITH_TIMEOUT(shown().first(), "local:ollama installed running", 20000);
        f.manager->addUserModel(LocalBackend::llamaCpp, "/models/phi.gguf", true);
        TaskRunner::run(f.manager->ensureReady(f.manager->userModels().first()));
        QCOMPARE(shown(), (QStringList{"local:ollama installed running", "local:llamaCpp installed running", "local:mlx"}));
        f.manager->stopSpawnedServer();
        QTRY_COMPARE(shown().at(1), "local:llamaCpp installed");
    }

    void switchingRunnerPagesLooksAgain()
    {
        RunnerPageFixture f;
        f.show("ollama");
        // Installed after the first page was shown, so only the look taken by setBackend() can
        // find it.
        f.install(LocalBackend::mlx);
        f.page.setBackend("mlx");
        QVERIFY(f.page.isInstalled()); // found without "Check again"
        QCOMPARE(f.page.statusText(), "Installed — starts automatically when you chat");
    }

    void modelsAreAddedTrimmedAndDeletedOnlyOnConfirmation()
    {
        RunnerPageFixture f;
        f.install(LocalBackend::mlx);
        f.show("mlx");
        QCOMPARE(f.page.emptyModelsText(), "Nothing added yet — models you add appear in the model picker under \"On this computer\".");
        // An empty result means the name was accepted. The blanks and the tab around it are
        // dropped before the id is made.
        QCOMPARE(f.page.addRepository("  mlx-community/Model-4bit \t"), QString());
        f.page.addRepository("mlx-community/Model-4bit");
        // A name the runner would take for an option is refused, and the page says why.
        QCOMPARE(f.page.addRepository(" --trust-remote-code"),
                 "Not added: a model can't start with \"-\" — MLX would take it for one of its options.");
        // Three calls leave one model: the second gave the same name without its blanks, and the
        // third was refused.
        QCOMPARE(f.page.models().size(), 1);
        QCOMPARE(f.page.models().first().toMap().value("id").toString(), "mlx:mlx-community/Model-4bit");
        f.page.addFile(QUrl::fromLocalFile("/models/x.gguf")); // only llama.cpp takes files
        // Asked of the manager, because the MLX page lists no models of another runner and would
        // hide a wrongly added file.
        QCOMPARE(f.manager->userModels().size(), 1);

        // A request only marks the model. It stays listed until confirmDeletion(), and either
        // answer clears the mark.
        f.page.requestDeletion("mlx:mlx-community/Model-4bit");
        QVERIFY(f.page.hasPendingDeletion());
        f.page.cancelDeletion();
        QCOMPARE(f.page.models().size(), 1);
        f.page.requestDeletion("mlx:mlx-community/Model-4bit");
        f.page.confirmDeletion();
        QVERIFY(f.page.models().isEmpty());
        QVERIFY(!f.page.hasPendingDeletion());
    }

    void keepAliveChoices()
    {
        RunnerPageFixture f;
        QCOMPARE(f.page.keepAliveTitles().size(), 4);
        QCOMPARE(f.page.keepAliveIndex(), 0);
        f.page.setKeepAliveIndex(3);
        QCOMPARE(f.manager->ollamaKeepAliveDuration(), OllamaKeepAliveDuration::untilRestart);
        QCOMPARE(f.page.keepAliveIndex(), 3);
        // With four choices the valid indexes are 0 to 3, so 9 is ignored and the last choice
        // stays.
        f.page.setKeepAliveIndex(9);
        QCOMPARE(f.page.keepAliveIndex(), 3);
    }
};
OVRI_TEST(LocalRunnerPageTest);

#include "tst_localrunnerpage.moc"

#pragma once

#include "local/LocalAIManager.h"
#include "support/FreeLoopbackPort.h"
#include "support/ScopedEnvironment.h"
#include "support/TestEnvironment.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <memory>
#include <vector>

// A manager on private settings and data folders, with runners found only in a private bin folder (PATH and
// HOME point into the test's folder) and every runner's port moved to a free one.
struct LocalFixture {
    TestEnvironment environment;
    std::unique_ptr<UserDefaults> defaults = environment.openDefaults();
    QTemporaryDir home;
    QString bin = home.path() + QStringLiteral("/bin");
    std::vector<std::unique_ptr<ScopedEnvironment>> variables;
    std::unique_ptr<LocalAIManager> manager;

    LocalFixture()
    {
        QDir().mkpath(bin);
        set("PATH", bin.toUtf8());
        set("HOME", home.path().toUtf8());
        set("OVRI_OLLAMA_PORT", QByteArray::number(freeLoopbackPort()));
        set("OVRI_LLAMACPP_PORT", QByteArray::number(freeLoopbackPort()));
        set("OVRI_MLX_PORT", QByteArray::number(freeLoopbackPort()));
        set("FAKE_RUNNER_RECORD", (home.path() + QStringLiteral("/starts.jsonl")).toUtf8());
        set("FAKE_OLLAMA_STATE", (home.path() + QStringLiteral("/ollama.json")).toUtf8());
        open();
    }
    ~LocalFixture()
    {
        manager.reset();
        while (!variables.empty()) // latest first, so each variable gets back the value it had
            variables.pop_back();
    }

    void set(const char *name, const QByteArray &value) { variables.push_back(std::make_unique<ScopedEnvironment>(name, value)); }

    QString dataFolder() const { return environment.dataHome() + QStringLiteral("/Ovri"); }
    void open() { manager = std::make_unique<LocalAIManager>(*defaults, dataFolder()); }
    // What a restarted application reads: pending writes land first.
    void restart()
    {
        manager.reset();
        defaults.reset();
        defaults = environment.openDefaults();
        open();
    }

    // Puts the fake runner into the bin folder under the runner's executable name.
    void install(LocalBackend backend) const
    {
        QFile::link(QStringLiteral(OVRI_SOURCE_DIR "/tests/local/fake_runner.py"), bin + QLatin1Char('/') + executableName(backend));
    }

    // The fake Ollama's installed models.
    void setOllamaModels(const QJsonArray &models) const
    {
        QFile file(home.path() + QStringLiteral("/ollama.json"));
        file.open(QIODevice::WriteOnly);
        file.write(QJsonDocument(QJsonObject{{"models", models}}).toJson());
    }

    // The command lines the fake runners were started with, in order: (name, arguments).
    QList<QPair<QString, QStringList>> starts() const
    {
        QList<QPair<QString, QStringList>> list;
        QFile file(home.path() + QStringLiteral("/starts.jsonl"));
        if (!file.open(QIODevice::ReadOnly))
            return list;
        for (const QByteArray &line : file.readAll().split('\n')) {
            const QJsonObject start = QJsonDocument::fromJson(line).object();
            if (start.isEmpty())
                continue;
            QStringList args;
            for (const QJsonValue &arg : start.value("args").toArray())
                args << arg.toString();
            list.append({start.value("name").toString(), args});
        }
        return list;
    }
};

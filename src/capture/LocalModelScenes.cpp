/*
 * Sets up local model scenes without real runners: a loopback HTTP server plays Ollama, Hugging
 * Face and the registry, and small scripts play the runner programs. seedRunners() starts the
 * server, points environment variables at it, writes the scripts, replaces PATH and then has the
 * manager detect what is there. A request goes through serve(), which reads it, and answerFor(),
 * which picks the JSON. The shots wait in nested event loops, because the fake server lives in
 * this process and answers only while events are processed.
 */
#include "LocalModelScenes.h"

#include "ServerScenes.h"
#include "local/LocalAIManager.h"
#include "server/HTTPRequestParser.h"
#include "server/HTTPResponses.h"

#include <QCoroTask>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QStandardPaths>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

namespace LocalModelScenes {

namespace {

// Anything that is not an array is taken as an object, so a plain string or number would come out
// as `{}`.
QByteArray json(const QJsonValue &value)
{
    return value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                           : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
}

// What the fake answers: Ollama's model list, Hugging Face searches and file lists, and registry
// manifests and configurations, all made up here.
QByteArray answerFor(const QString &target)
{
    // Paths are matched without the query, but the MLX filter is looked up in the whole target, so
    // callers must pass the query along.
    const QString path = target.section(QLatin1Char('?'), 0, 0);
    if (path == QLatin1String("/api/tags")) {
        const QJsonArray models{
            QJsonObject{{"name", "llama3.2:latest"}, {"model", "llama3.2:latest"}, {"size", qint64(2'019'393'189)},
                        {"details", QJsonObject{{"parameter_size", "3.2B"}, {"quantization_level", "Q4_K_M"}, {"family", "llama"}}}},
            QJsonObject{{"name", "qwen2.5-coder:7b"}, {"model", "qwen2.5-coder:7b"}, {"size", qint64(4'683'087'332)},
                        {"details", QJsonObject{{"parameter_size", "7.6B"}, {"quantization_level", "Q4_K_M"}, {"family", "qwen2"}}}},
        };
        return json(QJsonObject{{"models", models}});
    }
    if (path == QLatin1String("/api/models")) {
        const bool mlx = target.contains(QLatin1String("filter=mlx"));
        const QStringList repos = mlx ? QStringList{"mlx-community/Llama-3.2-3B-Instruct-4bit", "mlx-community/Qwen2.5-7B-Instruct-4bit"}
                                      : QStringList{"bartowski/Llama-3.2-3B-Instruct-GGUF", "unsloth/gemma-3-4b-it-GGUF",
                                                    "Qwen/Qwen2.5-7B-Instruct-GGUF", "TheBloke/Mixtral-8x7B-Instruct-v0.1-GGUF",
                                                    "community/tiny-story-GGUF"};
        QJsonArray list;
        // Each repository gets two fifths of the downloads of the one before, rounded down, which
        // keeps the list in falling order: 2345678 with 2606 likes, then 938271, then 375308.
        qint64 downloads = 2345678;
        for (const QString &repo : repos) {
            list.append(QJsonObject{{"id", repo}, {"downloads", qint64(downloads)}, {"likes", qint64(downloads / 900)}});
            downloads = downloads * 2 / 5;
        }
        return json(list);
    }
    if (path.startsWith(QLatin1String("/api/models/")) && path.endsWith(QLatin1String("/tree/main"))) {
        // Sizes that put the list's repositories into each fit verdict.
        const qint64 scale = path.contains(QLatin1String("Mixtral")) ? 13 : path.contains(QLatin1String("7B")) ? 3 : 1;
        // The scale tests Mixtral before 7B, since `Mixtral-8x7B` contains both. The Q4_K_M file
        // thus has 2'019'000'000 bytes at scale 1, 6'057'000'000 for a 7B repository and
        // 26'247'000'000 for Mixtral.
        const QJsonArray files{
            QJsonObject{{"type", "file"}, {"path", "model-Q8_0.gguf"}, {"size", qint64(3'420'000'000) * scale}},
            QJsonObject{{"type", "file"}, {"path", "model-Q4_K_M.gguf"}, {"size", qint64(2'019'000'000) * scale}},
            QJsonObject{{"type", "file"}, {"path", "model-IQ3_XS.gguf"}, {"size", qint64(1'480'000'000) * scale}},
            QJsonObject{{"type", "file"}, {"path", "model-Q2_K.gguf"}, {"size", qint64(1'360'000'000) * scale}},
            QJsonObject{{"type", "file"}, {"path", "model.safetensors"}, {"size", qint64(6'400'000'000) * scale}},
        };
        return json(files);
    }
    // The same manifest serves every model name; the blob case below likewise ignores which digest
    // is asked for.
    if (path.contains(QLatin1String("/manifests/"))) {
        return json(QJsonObject{{"config", QJsonObject{{"digest", "sha256:config"}, {"size", 500}}},
                                {"layers", QJsonArray{QJsonObject{{"size", qint64(9'100'000'000)}}}}});
    }
    if (path.contains(QLatin1String("/blobs/")))
        return json(QJsonObject{{"model_type", "14.8B"}, {"file_type", "Q4_K_M"}, {"model_family", "qwen3"}});
    // Empty means unknown, which serve() turns into a 404.
    return {};
}

void serve(QTcpSocket *socket)
{
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
        // peek() leaves the bytes in the buffer, so a request that arrives in pieces is parsed
        // again from its start at the next readyRead. readAll() removes it once it is no longer
        // incomplete.
        const HTTPRequestParser::Result parsed = HTTPRequestParser::parse(socket->peek(socket->bytesAvailable()));
        if (parsed.state == HTTPRequestParser::Result::State::Incomplete)
            return;
        socket->readAll();
        const QByteArray body = answerFor(parsed.request.path);
        socket->write(body.isEmpty() ? HTTPResponses::whole(QStringLiteral("404 Not Found"), QStringLiteral("application/json"), "{}", false)
                                     : HTTPResponses::whole(QStringLiteral("200 OK"), QStringLiteral("application/json"), body, false));
        // Closes only after the pending bytes are written, so a connection carries one answer.
        socket->disconnectFromHost();
    });
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
}

// An executable that does nothing, under a runner's name, so the runner counts as installed.
void placeStub(const QString &folder, LocalBackend backend)
{
    QFile stub(folder + QLatin1Char('/') + executableName(backend));
    if (stub.open(QIODevice::WriteOnly)) {
        stub.write("#!/bin/sh\nexit 0\n");
        stub.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

// A llama.cpp server stand-in: it says what a real one says while it loads, then answers the health check
// on the port it is given until it is ended, so the runner page shows a running server and its log.
void placeServingStub(const QString &folder)
{
    // Looked up through PATH, so this has to run before seedRunners() replaces PATH. The shell
    // script gets the full path for the same reason.
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    QFile server(folder + QStringLiteral("/health-server.py"));
    if (server.open(QIODevice::WriteOnly)) {
        // Every GET path gets the same 200 and body, whatever address the health check uses. The
        // empty log_message() keeps request lines out of the server's log.
        server.write("import http.server, sys\n"
                     "class Health(http.server.BaseHTTPRequestHandler):\n"
                     "    def do_GET(self):\n"
                     "        body = b'{\"status\":\"ok\"}'\n"
                     "        self.send_response(200)\n"
                     "        self.send_header('Content-Length', str(len(body)))\n"
                     "        self.end_headers()\n"
                     "        self.wfile.write(body)\n"
                     "    def log_message(self, *args):\n"
                     "        pass\n"
                     "http.server.HTTPServer(('127.0.0.1', int(sys.argv[1])), Health).serve_forever()\n");
    }
    QFile stub(folder + QLatin1Char('/') + executableName(LocalBackend::llamaCpp));
    if (stub.open(QIODevice::WriteOnly)) {
        // The loop walks the arguments and keeps the value after `--port`: `--port 9000` gives
        // 9000, and without the option 8586 stays. `exec` runs the server in the shell's own
        // process, so ending that process ends the server.
        stub.write("#!/bin/sh\n"
                   "port=8586\n"
                   "while [ $# -gt 0 ]; do [ \"$1\" = --port ] && port=$2; shift; done\n"
                   "echo 'build: 5123 (3f4a9c1) with cc (Debian 12.2.0-14) for x86_64-linux-gnu' >&2\n"
                   "echo 'llama_model_loader: loaded meta data with 36 key-value pairs and 340 tensors' >&2\n"
                   "echo 'load_tensors:   CPU_Mapped model buffer size =   762.49 MiB' >&2\n"
                   "echo 'llama_context: n_ctx = 4096, n_batch = 2048' >&2\n"
                   "echo \"main: server is listening on http://127.0.0.1:$port - starting the main loop\" >&2\n"
                   "exec " + python.toUtf8() + " \"$(dirname \"$0\")/health-server.py\" \"$port\"\n");
        stub.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

// Starts the runner of `record`; a start that fails says why and leaves the page as it is.
QCoro::Task<void> serve(LocalModelRecord record)
{
    // The record is a by-value parameter, so the coroutine keeps its own copy while suspended,
    // when the caller's loop variable may be gone.
    try {
        co_await LocalAIManager::shared().ensureReady(record);
    } catch (const std::exception &error) {
        qWarning("the llama.cpp stand-in did not start: %s", error.what());
    }
}

} // namespace

void seedRunners(const QList<LocalBackend> &installed)
{
    // Static, because the server and the folder must outlive this call: the variables set below
    // keep pointing at them. A later call reuses both.
    static QTcpServer fake;
    static QTemporaryDir bin;
    if (!fake.isListening()) {
        fake.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&fake, &QTcpServer::newConnection, &fake, [] {
            // One signal can stand for several waiting connections, so the queue is drained.
            while (QTcpSocket *socket = fake.nextPendingConnection())
                serve(socket);
        });
    }
    const QByteArray address = QStringLiteral("http://127.0.0.1:%1").arg(fake.serverPort()).toUtf8();
    qputenv("OVRI_OLLAMA_PORT", QByteArray::number(fake.serverPort()));
    qputenv("OVRI_HUGGINGFACE_URL", address);
    qputenv("OVRI_OLLAMA_REGISTRY_URL", address);
    for (const LocalBackend backend : installed)
        placeStub(bin.path(), backend);
    // Has to follow the loop above, which would otherwise overwrite the serving stub with the idle
    // one.
    if (installed.contains(LocalBackend::llamaCpp))
        placeServingStub(bin.path());
    // Replaces PATH instead of extending it, so real runners on the machine are not found through
    // it. Detection comes afterwards because it has to see the new value.
    qputenv("PATH", bin.path().toUtf8());
    LocalAIManager &manager = LocalAIManager::shared();
    manager.detectInstalledBackends();
    // Models are added only to an empty list, so a repeated call makes no duplicates. The second
    // entry is a file path and passes true; the others are repository names and pass false.
    if (manager.userModels().isEmpty()) {
        manager.addUserModel(LocalBackend::llamaCpp, QStringLiteral("ggml-org/gemma-3-1b-it-GGUF"), false);
        manager.addUserModel(LocalBackend::llamaCpp, QDir::homePath() + QStringLiteral("/Models/phi-3.5-mini-Q4_K_M.gguf"), true);
        manager.addUserModel(LocalBackend::mlx, QStringLiteral("mlx-community/Llama-3.2-3B-Instruct-4bit"), false);
    }
}

void startLlamaServer()
{
    // Set before the start below, so that the new server is given a port found to be free.
    qputenv("OVRI_LLAMACPP_PORT", QByteArray::number(ServerScenes::freeLoopbackPort()));
    LocalAIManager &manager = LocalAIManager::shared();
    for (const LocalModelRecord &record : manager.userModels()) {
        if (record.backend == LocalBackend::llamaCpp) {
            QCoro::connect(serve(record), &manager, [] {});
            break;
        }
    }
    // Waits for the server's answer, not for a time; a stand-in that never answers ends the wait after 30 s.
    QEventLoop loop;
    // The signal alone does not mean ready, so both conditions are checked: a server exists and is
    // past starting.
    QObject::connect(&manager, &LocalAIManager::spawnedChanged, &loop, [&] {
        if (manager.activeSpawned() && !manager.isStartingServer())
            loop.quit();
    });
    // Armed before exec(), which blocks; it also ends the wait when the start fails.
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
}

void letLoadsLand()
{
    // A nested loop rather than a sleep, which would also stop the fake from answering. The wait
    // is a fixed 1.5 s, whether or not the answers have come.
    QEventLoop loop;
    QTimer::singleShot(1500, &loop, &QEventLoop::quit);
    loop.exec();
}

QList<CaptureScene> scenes()
{
    // Wrapped in lambdas, so building the list neither starts the fake nor changes PATH. seedSome
    // leaves out MLX for the scenes that show its runner missing.
    const auto seedAll = [] { seedRunners({LocalBackend::ollama, LocalBackend::llamaCpp, LocalBackend::mlx}); };
    const auto seedSome = [] { seedRunners({LocalBackend::ollama, LocalBackend::llamaCpp}); };
    // In the last scene the first shot starts the server; `lower` has no action of its own and
    // relies on that server still running, so it must stay second.
    return {
        {"models", "the Models page: the Ollama catalogue, a typed name with its fit, the pull row of a name the "
                   "catalogue does not know, Hugging Face GGUF results with fit badges, the MLX format without its "
                   "runner, and the models on this computer",
         QUrl("qrc:/scenes/ModelLibraryScene.qml"), 1000,
         {{"ollama", letLoadsLand}, {"typed-name", letLoadsLand}, {"custom-pull", letLoadsLand},
          {"huggingface", letLoadsLand}, {"mlx-missing", letLoadsLand}},
         seedSome},
        {"quant-picker", "a GGUF repository's quantisation picker open over the Hugging Face results",
         QUrl("qrc:/scenes/ModelLibraryScene.qml"), 1000, {{"quant-picker", letLoadsLand}}, seedSome},
        {"install-sheet", "the sheet of local runners with MLX missing",
         QUrl("qrc:/scenes/ModelLibraryScene.qml"), 1000, {{"install-sheet", letLoadsLand}}, seedSome},
        {"install-sheet-none", "the sheet of local runners with none installed: every install command",
         QUrl("qrc:/scenes/ModelLibraryScene.qml"), 1000, {{"install-sheet", letLoadsLand}}, [] { seedRunners({}); }},
        {"settings:local-ollama", "the Ollama runner's settings page: running with its models, keep-alive and download",
         QUrl("qrc:/scenes/SettingsScene.qml"), 1040, {{QString(), letLoadsLand}}, seedAll, {{"selectionId", "local:ollama"}}},
        {"settings:local-llamacpp", "the llama.cpp runner's settings page with two added models",
         QUrl("qrc:/scenes/SettingsScene.qml"), 1040, {{QString(), letLoadsLand}}, seedSome, {{"selectionId", "local:llamaCpp"}}},
        {"settings:local-llamacpp-running", "the llama.cpp runner's page while our server runs one of its models: "
                                            "the RUNNING badge on that model and the server's log",
         QUrl("qrc:/scenes/SettingsScene.qml"), 1040, {{QString(), startLlamaServer}, {"lower", {}}}, seedSome,
         {{"selectionId", "local:llamaCpp"}}},
    };
}

} // namespace LocalModelScenes

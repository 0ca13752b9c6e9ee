// Usage: model_download_child quit|wait DATA_FOLDER
// Starts downloading a model file into DATA_FOLDER's Models folder, from a server that sends part of it and
// then nothing. Prints "downloading" once the partial file is on disk; then, with "quit", quits the way the
// program does, or, with "wait", waits to be killed. Its manager is never destroyed, as the program's own is
// not.
#include "local/LocalAIManager.h"
#include "platform/UserDefaults.h"
#include "support/AnnounceWhenFileAppears.h"
#include "support/ScriptedHttpServer.h"

#include <QCoreApplication>
#include <QTemporaryDir>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const bool quits = qstrcmp(argv[1], "quit") == 0;
    QTemporaryDir settings;
    ScriptedHttpServer hub;
    hub.script("GET", "/o/r/resolve/main/m.gguf", {ScriptedResponse::stalling(5 * 1024 * 1024, 300 * 1024)});
    qputenv("OVRI_HUGGINGFACE_URL", hub.url().toString().toUtf8());
    LocalAIManager &manager = *new LocalAIManager(*new UserDefaults(settings.path()), QString::fromLocal8Bit(argv[2]));
    manager.startHFDownload("o/r", GGUFFile{"m.gguf", 5 * 1024 * 1024});

    announceWhenFileAppears([&manager] { return manager.modelsFolder(); }, "*.part-*", quits);
    return app.exec();
}

// Usage: update_download_child quit|wait
// Starts downloading an update, from a server that sends part of it and then nothing, into the temporary
// folder that TMPDIR names. Prints "downloading" once the partial archive is on disk; then, with "quit", quits
// the way the program does, or, with "wait", waits to be killed. Its checker is never destroyed, as the
// program's own is not.
#include "platform/PrivateTempFolder.h"
#include "platform/UserDefaults.h"
#include "support/AnnounceWhenFileAppears.h"
#include "support/ScriptedHttpServer.h"
#include "support/TestCertificateAuthority.h"
#include "update/UpdateChecker.h"

#include <QCoreApplication>
#include <QTemporaryDir>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    const bool quits = qstrcmp(argv[1], "quit") == 0;
    QTemporaryDir settings;
    ScriptedHttpServer server(TestCertificateAuthority::shared().serverConfiguration());
    server.script("GET", "/Ovri.zip", {ScriptedResponse::stalling(5 * 1024 * 1024, 300 * 1024)});
    UpdateChecker &checker = *new UpdateChecker(*new UserDefaults(settings.path()));
    const auto downloading = [&]() -> QCoro::Task<void> {
        try {
            co_await checker.download({"2027", server.url("/Ovri.zip"), {}});
        } catch (const std::exception &) {
        }
    };
    downloading();

    announceWhenFileAppears([] {
        QString error;
        return PrivateTempFolder::base(error);
    }, "OvriDownload-*", quits);
    return app.exec();
}

// Usage: update_full_disk_child <folder on a small disk of its own>
// Downloads an update larger than the disk into the temporary folder there and checks, from inside, that
// the failure names the disk's reason and leaves no part of the archive behind. Prints the message shown
// ("error: …") and each finding; exits with 0 only when all of them held.
#include "platform/PrivateTempFolder.h"
#include "platform/UserDefaults.h"
#include "support/ScriptedHttpServer.h"
#include "support/TaskRunner.h"
#include "support/TestCertificateAuthority.h"
#include "update/UpdateChecker.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

int failed(const QString &what)
{
    std::printf("FAILED: %s\n", qPrintable(what));
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    const QString disk = QFile::decodeName(argv[1]);
    QTemporaryDir settings; // off the small disk, made before the temporary folder moves there
    UserDefaults defaults(settings.path());
    ScriptedHttpServer server(TestCertificateAuthority::shared().serverConfiguration());
    server.script("GET", "/Ovri.zip", {ScriptedResponse::text(200, QByteArray(4 * 1024 * 1024, 'z'))});
    qputenv("TMPDIR", QFile::encodeName(disk));
    // A page of the disk in use, so that the disk fills in the middle of a piece of the archive.
    QFile filler(disk + "/filler");
    if (!filler.open(QIODevice::WriteOnly) || filler.write(QByteArray(1000, 'f')) != 1000 || !filler.flush())
        return failed("the filler: " + filler.errorString());

    UpdateChecker checker(defaults);
    try {
        TaskRunner::run(checker.download({"2027", server.url("/Ovri.zip"), {}}));
        return failed("a download larger than the disk was reported as done");
    } catch (const std::exception &error) {
        std::printf("error: %s\n", qPrintable(UpdateChecker::userMessage(error)));
    }
    QString error;
    const QStringList left = QDir(PrivateTempFolder::base(error)).entryList({"OvriDownload-*"}, QDir::Files);
    if (!left.isEmpty())
        return failed("left behind: " + left.join(' '));
    std::printf("ok\n");
    return 0;
}

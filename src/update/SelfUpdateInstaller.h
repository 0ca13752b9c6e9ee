#pragma once

#include "core/UserFacingError.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <functional>

// Puts a downloaded update in place of the running application. What is installed is the application's own
// folder: the folder of the running program, holding the program and its information file, which names the
// application and its version. The archive must carry the release key's signature before anything is
// unpacked; the folder found at its top level must be this application's, with its program, and of the
// version on offer, newer than the installed one (so a signed older release cannot be passed off as a newer
// one); the previous folder stays beside the new one, with ".bak" added to its name, until the next update.
//
// The release is unpacked beside the application, in a work folder of the same file system named after it
// (`<application folder>.update-<UUID>`), and put in place by renames: the new folder and the installed one
// trade places in one step, then the previous backup is set aside in the work folder, the version that was
// installed becomes the backup and the work folder goes. An installation cut short anywhere leaves the
// application folder whole, old or new; the next start finishes what it left (finishInterruptedUpdates).
namespace SelfUpdateInstaller {

class InstallError : public UserFacingError {
public:
    enum class Kind { notInstalledApp, extractionFailed, invalidBundle, swapFailed };
    explicit InstallError(Kind kind);
    Kind kind() const { return m_kind; }
    static QString describe(Kind kind);

private:
    Kind m_kind;
};

// The application's own identifier, which an update must carry.
inline const QString applicationId = QStringLiteral("app.ovri.Ovri");
// The program inside an application folder.
inline const QString executableName = QStringLiteral("ovri");
// The information file inside an application folder: a JSON object whose "applicationId" names the application
// and whose "version" is its version.
inline const QString infoFileName = QStringLiteral("app-info.json");

// What an installation replaces and whose signature it trusts.
struct Target {
    QString appFolder;    // the installed application's folder
    QByteArray publicKey; // the release key's public half, 32 raw bytes
    QString version;      // the installed application's version

    // The running application's folder, the release key built into it and its version.
    static Target running();
};

// Runs installBlocking on a worker thread and passes on its error.
QCoro::Task<void> install(QString archivePath, QString offeredVersion, Target target);

// The steps of an installation on disk, in their order.
enum class Step { workFolderMade, unpacked, swapped, previousBackupSetAside, backupKept, workFolderRemoved };

// The whole installation of the archive offered as `offeredVersion`, blocking its thread: signature, work
// folder, unpacking, the application folder found and checked, the swap. The work folder is removed however
// it ends, unless the process ends first; the archive is the caller's. `afterStep`, when given, is called after
// each step (tests end the process there).
void installBlocking(const QString &archivePath, const QString &offeredVersion, const Target &target,
                     const std::function<void(Step)> &afterStep = {});

// The work folders of installations beside `appFolder` that were cut short, in name order.
QStringList interruptedUpdates(const QString &appFolder);
// Ends what an installation cut short left in `workFolder`: the version that was installed before a finished
// swap (older than the one running) becomes the backup; an unpacked release that was never swapped in is
// removed; the work folder goes.
void finishInterruptedUpdate(const QString &workFolder, const Target &target);
// At start: the work folders found now are finished on a worker thread.
void finishInterruptedUpdates(const Target &target);

// The first folder at the top level of `folder` (in name order) that holds an information file;
// extractionFailed when there is none.
QString locateAppBundle(const QString &folder);

// invalidBundle unless `bundle` holds a program the user may run and an information file naming this
// application, of `offeredVersion` exactly and newer than `installedVersion`.
void validate(const QString &bundle, const QString &offeredVersion, const QString &installedVersion);

// Where the previous version of `appFolder` is kept.
QString backupFolder(const QString &appFolder);

// Starts the program of `appFolder` once this process has ended, and ends the application.
void relaunchAndQuit(const QString &appFolder = Target::running().appFolder);

} // namespace SelfUpdateInstaller

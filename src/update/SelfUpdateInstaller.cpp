#include "update/SelfUpdateInstaller.h"

#include "core/JsonFields.h"
#include "platform/AppRelaunch.h"
#include "platform/ArchiveUnpacker.h"
#include "platform/FolderExchange.h"
#include "platform/FolderRemoval.h"
#include "update/ArchiveSignature.h"
#include "update/UpdateChecker.h"
#include "update/VersionOrder.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QUuid>
#include <QtConcurrentRun>

using Kind = SelfUpdateInstaller::InstallError::Kind;

namespace {

// The information file of `folder`; an empty object when there is none or it is not one.
QJsonObject infoOf(const QString &folder)
{
    QFile info(folder + QLatin1Char('/') + SelfUpdateInstaller::infoFileName);
    constexpr qint64 infoLimit = 64 * 1024;
    if (!info.open(QIODevice::ReadOnly) || info.size() > infoLimit)
        return {};
    return QJsonDocument::fromJson(info.readAll()).object();
}

bool namesThisApplication(const QJsonObject &info)
{
    const QJsonValue id = info.value(QStringLiteral("applicationId"));
    return id.isString() && id.toString() == SelfUpdateInstaller::applicationId;
}

const QString workFolderInfix = QStringLiteral(".update-");

// A new folder of this user only beside the application, on its file system; made here, never one that was
// there. A folder the user may not write to fails as the swap would.
QString createWorkFolder(const QString &appFolder)
{
    const QString path = QDir::cleanPath(appFolder) + workFolderInfix + JsonFields::uuidText(QUuid::createUuid());
    if (!QDir().mkdir(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        throw SelfUpdateInstaller::InstallError(Kind::swapFailed);
    return path;
}

// The version an application folder's information file names; empty when it names none.
QString versionOf(const QString &bundle)
{
    const QJsonObject info = infoOf(bundle);
    return namesThisApplication(info) ? info.value(QStringLiteral("version")).toString() : QString();
}

// After the swap: the previous backup goes into the work folder, `replaced` (the version that was installed)
// takes its place, and the work folder goes. False when a rename failed; the work folder then stays for the
// next start.
bool keepAsBackup(const QString &replaced, const QString &workFolder, const QString &appFolder,
                  const std::function<void(SelfUpdateInstaller::Step)> &afterStep)
{
    using Step = SelfUpdateInstaller::Step;
    const QString backup = SelfUpdateInstaller::backupFolder(appFolder);
    const QFileInfo existing(backup);
    if (existing.exists() || existing.isSymLink()) {
        const QString discarded = workFolder + QStringLiteral("/discarded");
        if (!QDir().mkpath(discarded) || !QDir().rename(backup, discarded + QStringLiteral("/previous")))
            return false;
    }
    afterStep(Step::previousBackupSetAside);
    if (!QDir().rename(replaced, backup))
        return false;
    afterStep(Step::backupKept);
    FolderRemoval::removeTree(workFolder);
    afterStep(Step::workFolderRemoved);
    return true;
}

} // namespace

SelfUpdateInstaller::InstallError::InstallError(Kind kind) : UserFacingError(describe(kind)), m_kind(kind) {}

QString SelfUpdateInstaller::InstallError::describe(Kind kind)
{
    switch (kind) {
    case Kind::notInstalledApp:
        return QStringLiteral("This build isn't an installed app, so it can't update itself.");
    case Kind::extractionFailed:
        return QStringLiteral("Couldn't unpack the update.");
    case Kind::invalidBundle:
        return QStringLiteral("The downloaded update looks corrupted.");
    case Kind::swapFailed:
        return QStringLiteral("Couldn't replace the app on disk — it may need permission to write to its own folder.");
    }
    Q_UNREACHABLE();
}

SelfUpdateInstaller::Target SelfUpdateInstaller::Target::running()
{
    return {QCoreApplication::applicationDirPath(), ArchiveSignature::releasePublicKey(), UpdateChecker::currentVersion};
}

QCoro::Task<void> SelfUpdateInstaller::install(QString archivePath, QString offeredVersion, Target target)
{
    // The work is held in a variable before it is awaited: g++ 12 destroys a lambda's captures twice when
    // the lambda is a temporary of the awaited expression.
    QFuture<std::exception_ptr> installing = QtConcurrent::run([archivePath, offeredVersion, target]() -> std::exception_ptr {
        try {
            installBlocking(archivePath, offeredVersion, target);
            return nullptr;
        } catch (...) {
            return std::current_exception();
        }
    });
    const std::exception_ptr failure = co_await installing;
    if (failure)
        std::rethrow_exception(failure);
}

void SelfUpdateInstaller::installBlocking(const QString &archivePath, const QString &offeredVersion, const Target &target,
                                          const std::function<void(Step)> &afterStep)
{
    const auto after = [&afterStep](Step step) {
        if (afterStep)
            afterStep(step);
    };
    if (!namesThisApplication(infoOf(target.appFolder)))
        throw InstallError(Kind::notInstalledApp);
    // Nothing of an archive is unpacked before its signature is known to be the release key's.
    if (!ArchiveSignature::isSignedBy(archivePath, target.publicKey))
        throw InstallError(Kind::invalidBundle);
    const QString workFolder = createWorkFolder(target.appFolder);
    auto removeWorkFolder = qScopeGuard([&] { FolderRemoval::removeTree(workFolder); });
    after(Step::workFolderMade);
    if (QString error; !ArchiveUnpacker::unpackZip(archivePath, workFolder, error)) {
        qWarning("Ovri: the update was not unpacked: %s", qPrintable(error));
        throw InstallError(Kind::extractionFailed);
    }
    const QString bundle = locateAppBundle(workFolder);
    validate(bundle, offeredVersion, target.version);
    after(Step::unpacked);
    if (QString error; !FolderExchange::exchange(bundle, target.appFolder, &error)) {
        qWarning("Ovri: the update could not take the application's place: %s", qPrintable(error));
        throw InstallError(Kind::swapFailed);
    }
    after(Step::swapped);
    // The new version is in place: what is left is tidying, which the next start finishes if it fails here.
    removeWorkFolder.dismiss();
    if (!keepAsBackup(bundle, workFolder, target.appFolder, after))
        qWarning("Ovri: the previous version was not kept as the backup; the next start tries again.");
}

QStringList SelfUpdateInstaller::interruptedUpdates(const QString &appFolder)
{
    const QFileInfo app(QDir::cleanPath(appFolder));
    const QStringList names = app.dir().entryList({app.fileName() + workFolderInfix + QLatin1Char('*')},
                                                  QDir::Dirs | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
    QStringList folders;
    for (const QString &name : names)
        folders << app.dir().filePath(name);
    return folders;
}

void SelfUpdateInstaller::finishInterruptedUpdate(const QString &workFolder, const Target &target)
{
    QString bundle;
    try {
        bundle = locateAppBundle(workFolder);
    } catch (const InstallError &) {
        // Nothing, or part of a release: never swapped in.
    }
    const QString version = bundle.isEmpty() ? QString() : versionOf(bundle);
    // A release is swapped in only when it is newer than the installed version, so an older one here is the
    // version it replaced.
    if (!version.isEmpty() && isVersionNewer(target.version, version)) {
        if (!keepAsBackup(bundle, workFolder, target.appFolder, [](Step) {}))
            qWarning("Ovri: the previous version could not be kept as the backup.");
        return;
    }
    FolderRemoval::removeTree(workFolder);
}

void SelfUpdateInstaller::finishInterruptedUpdates(const Target &target)
{
    const QStringList workFolders = interruptedUpdates(target.appFolder);
    if (workFolders.isEmpty())
        return;
    // Not awaited: removing a release's folder may take a while, and nothing waits on it.
    QtConcurrent::run([workFolders, target] {
        for (const QString &workFolder : workFolders)
            finishInterruptedUpdate(workFolder, target);
    });
}

QString SelfUpdateInstaller::locateAppBundle(const QString &folder)
{
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (QFileInfo::exists(entry.filePath() + QLatin1Char('/') + infoFileName))
            return entry.filePath();
    }
    throw InstallError(Kind::extractionFailed);
}

void SelfUpdateInstaller::validate(const QString &bundle, const QString &offeredVersion, const QString &installedVersion)
{
    const QFileInfo program(bundle + QLatin1Char('/') + executableName);
    const QJsonObject info = infoOf(bundle);
    const QJsonValue version = info.value(QStringLiteral("version"));
    // The version comes from the signed archive itself: an older release cannot pass for the one on offer.
    const bool isTheOfferedUpdate = version.isString() && version.toString() == offeredVersion
                                    && isVersionNewer(offeredVersion, installedVersion);
    if (!program.isFile() || program.isSymLink() || !program.isExecutable() || !namesThisApplication(info)
        || !isTheOfferedUpdate)
        throw InstallError(Kind::invalidBundle);
}

QString SelfUpdateInstaller::backupFolder(const QString &appFolder)
{
    return QDir::cleanPath(appFolder) + QStringLiteral(".bak");
}

void SelfUpdateInstaller::relaunchAndQuit(const QString &appFolder)
{
    AppRelaunch::requestAfterExit(appFolder + QLatin1Char('/') + executableName);
    QCoreApplication::quit();
}

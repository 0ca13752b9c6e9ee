#include "update/SelfUpdateInstaller.h"

#include "core/JsonFields.h"
#include "platform/AppRelaunch.h"
#include "platform/ArchiveUnpacker.h"
#include "platform/FolderMove.h"
#include "platform/FolderRemoval.h"
#include "platform/PrivateTempFolder.h"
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

// A new folder of this user only, in the private temporary folder; made here, never one that was there.
QString createWorkFolder()
{
    QString error;
    const QString base = PrivateTempFolder::base(error);
    if (base.isEmpty())
        throw UserFacingError(error);
    const QString path =
        base + QStringLiteral("/OvriUpdate-") + JsonFields::uuidText(QUuid::createUuid());
    if (!QDir().mkdir(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        throw UserFacingError(QStringLiteral("Couldn't create the folder %1.").arg(path));
    return path;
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

void SelfUpdateInstaller::installBlocking(const QString &archivePath, const QString &offeredVersion, const Target &target)
{
    if (!namesThisApplication(infoOf(target.appFolder)))
        throw InstallError(Kind::notInstalledApp);
    // Nothing of an archive is unpacked before its signature is known to be the release key's.
    if (!ArchiveSignature::isSignedBy(archivePath, target.publicKey))
        throw InstallError(Kind::invalidBundle);
    const QString workFolder = createWorkFolder();
    const auto removeWorkFolder = qScopeGuard([&] { FolderRemoval::removeTree(workFolder); });
    if (QString error; !ArchiveUnpacker::unpackZip(archivePath, workFolder, error)) {
        qWarning("Ovri: the update was not unpacked: %s", qPrintable(error));
        throw InstallError(Kind::extractionFailed);
    }
    const QString bundle = locateAppBundle(workFolder);
    validate(bundle, offeredVersion, target.version);
    swap(bundle, target.appFolder);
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

void SelfUpdateInstaller::swap(const QString &newApp, const QString &target)
{
    const QString backup = backupFolder(target);
    FolderRemoval::removeTree(backup);
    if (!QDir().rename(target, backup))
        throw InstallError(Kind::swapFailed);
    // The work folder may lie on another file system than the application.
    if (!FolderMove::move(newApp, target)) {
        QDir().rename(backup, target);
        throw InstallError(Kind::swapFailed);
    }
}

void SelfUpdateInstaller::relaunchAndQuit(const QString &appFolder)
{
    AppRelaunch::requestAfterExit(appFolder + QLatin1Char('/') + executableName);
    QCoreApplication::quit();
}

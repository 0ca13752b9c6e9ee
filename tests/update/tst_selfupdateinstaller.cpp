/*
 * Exercises the self-update installer on real zip archives and compares snapshots of the folders
 * before and after. Each test gets a fresh root folder with version 1 installed in it, while the
 * signing keys last for the whole run. A test builds and signs an archive, hands it to the
 * installer together with a target (folder, public key, installed version), then looks at the
 * application folder, its backup and the work folders left over. Refusals are compared as error
 * kinds turned into numbers. The interrupted installations run in a child program, because they
 * have to end in the middle of their work.
 */
#include "UpdateArchives.h"
#include "platform/AppRelaunch.h"
#include "platform/PrivateTempFolder.h"
#include "support/PrivateTempDir.h"
#include "support/TestMain.h"
#include "update/SelfUpdateInstaller.h"

#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace UpdateArchives;
using Kind = SelfUpdateInstaller::InstallError::Kind;
// Lets a list of archive entries be a column of QTest's data table. The macro belongs at global
// scope, hence the qualified name.
Q_DECLARE_METATYPE(QList<UpdateArchives::Entry>)

namespace {

// Root writes into read-only folders; for as long as this lives, this thread does not (it gives up the
// override of permission bits and takes it back at the end). Nothing for an ordinary user.
class WithoutPermissionOverride {
public:
    // Saves the thread's capability sets first, then sets a copy with one bit cleared; the saved
    // copy is what the destructor puts back.
    WithoutPermissionOverride()
    {
        // An ordinary user has no override to give up, so both system calls are left out and the
        // permission bits count as they are.
        if (::geteuid() != 0)
            return;
        ::syscall(SYS_capget, &m_header, m_saved);
        // Version 3 of the capability interface splits each set into two 32-bit words.
        // CAP_DAC_OVERRIDE has a number below 32, so its bit is in word 0.
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        // The bit goes from the effective set and stays in the permitted one. That is what allows
        // the destructor to raise it again; cleared from both, it would be lost to this thread for
        // good.
        reduced[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
        ::syscall(SYS_capset, &m_header, reduced);
    }
    // Runs at the end of the scope, also when a failed check returns early from the test, so later
    // tests get the override back.
    ~WithoutPermissionOverride()
    {
        if (::geteuid() == 0)
            ::syscall(SYS_capset, &m_header, m_saved);
    }

private:
    // Process id 0 means the calling thread. capget and capset both read this header, so the two
    // calls have to be made on the same thread.
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    // Two elements, as version 3 requires: capget writes both, and a single one would be overrun.
    __user_cap_data_struct m_saved[2]{};
};

// A missing or unreadable file gives empty content instead of a failure, so a test can poll a file
// that a started program has yet to write.
QByteArray fileContent(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The installer's error as a number, -1 when the installation went through.
int installError(const QString &archive, const SelfUpdateInstaller::Target &target, const QString &offeredVersion = "2")
{
    // Other exceptions than InstallError are not turned into a number: they pass on to the calling
    // test.
    try {
        SelfUpdateInstaller::installBlocking(archive, offeredVersion, target);
        return -1;
    } catch (const SelfUpdateInstaller::InstallError &error) {
        return int(error.kind());
    }
}

} // namespace

// Keys are made once in initTestCase(), folders anew in init() before each test. QTest calls a
// _data function before init(), so what depends on m_root can't be used there.
class SelfUpdateInstallerTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_keys;
    // The key that target() hands to the installer. Archives signed with m_otherKey carry a
    // well-made signature by a key the installer was not given.
    SigningKey m_releaseKey;
    SigningKey m_otherKey;
    // Made before m_root in init() and dropped after it in cleanup().
    std::unique_ptr<PrivateTempDir> m_tmp;
    std::unique_ptr<QTemporaryDir> m_root;
    QString m_installed; // the installed application's folder
    QString m_marker;    // where a started program writes its version

    QString path(const QString &name) const { return m_root->filePath(name); }
    // The installed application, of version 1.
    SelfUpdateInstaller::Target target() const { return {m_installed, m_releaseKey.publicKey, "1"}; }
    // Work folders of installations, beside the application or in the temporary folder.
    QStringList workFolders() const
    {
        // Two places are searched, as a work folder may lie in either; the message that base() can
        // give is not looked at. Tests expect an empty list after success and refusal alike.
        QString error;
        return SelfUpdateInstaller::interruptedUpdates(m_installed)
            + QDir(PrivateTempFolder::base(error)).entryList({"OvriUpdate-*"}, QDir::AllEntries | QDir::Hidden);
    }

    // The application folder of `version`, zipped by Debian's zip and signed with the release key.
    QString signedRelease(const QString &version = "2")
    {
        // One test calls this twice, for versions 2 and 3. Without the removal, files of the
        // earlier release could stay in the folder, and zip adds to an archive that already
        // exists.
        QDir(path("release")).removeRecursively();
        QFile::remove(path("release.zip"));
        makeAppFolder(path("release/Ovri"), version, m_marker);
        zipFolder(path("release/Ovri"), path("release.zip"));
        // Signing comes last: a change to the archive after it makes the installer refuse it, as
        // archiveAlteredAfterSigningIsRefused() checks.
        sign(path("release.zip"), m_releaseKey);
        return path("release.zip");
    }

private slots:
    void initTestCase()
    {
        m_releaseKey = SigningKey::make(m_keys.filePath("release.pem"));
        m_otherKey = SigningKey::make(m_keys.filePath("other.pem"));
    }

    // path() reads m_root, so the root has to exist before the two paths are worked out, and both
    // paths before the version 1 folder is made.
    void init()
    {
        m_tmp = std::make_unique<PrivateTempDir>();
        m_root = std::make_unique<QTemporaryDir>();
        m_installed = path("apps/Ovri");
        m_marker = path("started");
        makeAppFolder(m_installed, "1", m_marker);
    }

    void cleanup()
    {
        // readOnlyFolderFailsTheSwap() leaves this folder without write permission. An ordinary
        // user couldn't delete its contents then, and the temporary root would stay on disk.
        QFile::setPermissions(path("apps"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_root.reset();
        m_tmp.reset();
    }

    void signedReleaseReplacesTheFolderKeepsTheBackupAndStarts()
    {
        // The earlier backup is a plain file here, so the installer must be able to replace
        // something that isn't a folder. The killed-at-a-step test uses a folder in the same
        // place.
        writeFile(m_installed + ".bak", "a backup of an earlier update");
        const QMap<QString, QString> previous = snapshot(m_installed);

        SelfUpdateInstaller::installBlocking(signedRelease(), "2", target());

        QCOMPARE(snapshot(m_installed), snapshot(path("release/Ovri")));
        // Asked separately from the snapshot: the library link has to arrive as a link and not as
        // a copy of what it points to.
        QVERIFY(QFileInfo(m_installed + "/lib/libsample.so").isSymLink());
        QCOMPARE(snapshot(SelfUpdateInstaller::backupFolder(m_installed)), previous);
        QCOMPARE(workFolders(), QStringList());

        AppRelaunch::requestAfterExit(m_installed + "/ovri");
        AppRelaunch::startIfRequested();
        // The started program writes its version in its own time, so the marker is polled; until
        // it exists, fileContent() gives an empty array and the comparison goes on trying.
        QTRY_COMPARE_WITH_TIMEOUT(fileContent(m_marker), QByteArray("2\n"), 30'000);
        QCOMPARE(snapshot(SelfUpdateInstaller::backupFolder(m_installed)), previous); // kept once 2 runs

        // The next update keeps version 2 in place of version 1.
        const QMap<QString, QString> second = snapshot(m_installed);
        // target() always names version 1 as installed, so the target is spelled out with version
        // 2.
        SelfUpdateInstaller::installBlocking(signedRelease("3"), "3", {m_installed, m_releaseKey.publicKey, "2"});
        QCOMPARE(snapshot(SelfUpdateInstaller::backupFolder(m_installed)), second);
    }

    // An installation ended at once after each of its steps, the archive on another file system than the
    // application where the machine has one (/dev/shm), then the next start: the application folder is the old
    // version or the new one, whole, with the version it replaced as its backup, and no work folder is left.
    void killedAtEveryStepLeavesOneWholeVersion_data()
    {
        using Step = SelfUpdateInstaller::Step;
        // The steps are listed in the order they happen. The second column turns true at the swap:
        // from there on the new version is the one in place, before it the old one.
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("swapped");
        QTest::newRow("work folder made") << int(Step::workFolderMade) << false;
        QTest::newRow("unpacked") << int(Step::unpacked) << false;
        QTest::newRow("swapped") << int(Step::swapped) << true;
        QTest::newRow("previous backup set aside") << int(Step::previousBackupSetAside) << true;
        QTest::newRow("backup kept") << int(Step::backupKept) << true;
        QTest::newRow("work folder removed") << int(Step::workFolderRemoved) << true;
    }

    void killedAtEveryStepLeavesOneWholeVersion()
    {
        // Runs the installation in a child up to the given step, finishes it as the next start
        // would, then checks which version won. For "unpacked" that is version 1 with the earlier
        // backup untouched; for "swapped" it is version 2 with version 1 as the backup.
        QFETCH(int, step);
        QFETCH(bool, swapped);
        writeFile(m_installed + ".bak/ovri", "a backup of an earlier update");
        const QMap<QString, QString> old = snapshot(m_installed);
        const QMap<QString, QString> earlierBackup = snapshot(m_installed + ".bak");
        // Where /dev/shm doesn't exist the template can't be used, isValid() is false and the
        // archive goes into the test's root folder instead.
        const QTemporaryDir otherFileSystem("/dev/shm/ovri-update-XXXXXX");
        const QString archive = otherFileSystem.isValid() ? otherFileSystem.filePath("OvriDownload.zip") : path("OvriDownload.zip");
        QVERIFY(QFile::copy(signedRelease(), archive));
        const QMap<QString, QString> release = snapshot(path("release/Ovri"));

        QProcess child;
        // The key travels as hex and the step as a number, since arguments are text. Exit code 0
        // is expected for each step, so another code means the child didn't get as far as planned.
        child.start(UPDATE_SWAP_CHILD, {archive, m_installed, m_releaseKey.publicKey.toHex(), QString::number(step)});
        QVERIFY(child.waitForFinished(120'000));
        QCOMPARE(child.exitCode(), 0);

        // The next start, of whichever version is in place.
        const QString running = QJsonDocument::fromJson(fileContent(m_installed + "/app-info.json"))["version"].toString();
        // The version passed is the one read from the folder in place, as a real start would know
        // its own version. It is read before the loop, because finishing may still change folders.
        for (const QString &workFolder : SelfUpdateInstaller::interruptedUpdates(m_installed))
            SelfUpdateInstaller::finishInterruptedUpdate(workFolder, {m_installed, m_releaseKey.publicKey, running});
        QCOMPARE(running, swapped ? "2" : "1");
        QCOMPARE(snapshot(m_installed), swapped ? release : old);
        QCOMPARE(snapshot(SelfUpdateInstaller::backupFolder(m_installed)), swapped ? old : earlierBackup);
        QCOMPARE(workFolders(), QStringList());
        // Lists the parent folder with hidden entries, so a leftover under a name that
        // workFolders() doesn't look for is found too.
        QCOMPARE(QDir(path("apps")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList({"Ovri", "Ovri.bak"}));
        // execute() waits for the program to end, so the marker can be read at once, without
        // polling.
        QVERIFY(QProcess::execute(m_installed + "/ovri", {}) == 0);
        QCOMPARE(fileContent(m_marker), swapped ? QByteArray("2\n") : QByteArray("1\n"));
    }

    // The version a signed archive carries must be the one on offer and newer than the installed one: a real
    // release of an older version, offered as a newer one, is not installed.
    void versionsOtherThanTheNewerOneOfferedAreRefused_data()
    {
        QTest::addColumn<QString>("archiveVersion");
        QTest::addColumn<QString>("offeredVersion");
        QTest::newRow("an older release offered as newer") << "0.9" << "2";
        // Version 3 is newer than the installed 1, so what refuses it is that the offer said 2.
        QTest::newRow("another version than the offer") << "3" << "2";
        // Archive and offer agree here, so the refusal has to come from the version not being
        // newer than the installed one.
        QTest::newRow("the installed version again") << "1" << "1";
        QTest::newRow("no version") << "" << "2";
    }

    void versionsOtherThanTheNewerOneOfferedAreRefused()
    {
        QFETCH(QString, archiveVersion);
        QFETCH(QString, offeredVersion);
        const QString archive = signedRelease(archiveVersion);
        const QMap<QString, QString> before = snapshot(path("apps"));
        QCOMPARE(installError(archive, target(), offeredVersion), int(Kind::invalidBundle));
        QCOMPARE(snapshot(path("apps")), before);
        QCOMPARE(workFolders(), QStringList());
    }

    void refusedArchivesLeaveTheApplicationAlone_data()
    {
        QTest::addColumn<QList<Entry>>("entries");
        QTest::addColumn<QString>("signedWith"); // "release", "other" or "none"
        QTest::addColumn<int>("error");
        // Rows are made before each test's own folders: what they name lies in the key folder, which stays.
        const QList<Entry> app = appEntries("2", m_keys.filePath("started"));
        // Adds entries to an otherwise good application, so the added one is the reason for the
        // refusal. The rows also rely on the order of the list: app[1] is app-info.json and app[2]
        // the program.
        const auto with = [&](QList<Entry> added) { return app + added; };
        // Two outcomes are told apart: invalidBundle for a bad signature or bundle contents,
        // extractionFailed for entries that must not be unpacked. The rows below are signed with
        // the release key, so the signature isn't what stops them.
        const int invalid = int(Kind::invalidBundle);
        const int unpacking = int(Kind::extractionFailed);
        QTest::newRow("unsigned") << app << "none" << invalid;
        QTest::newRow("another key") << app << "other" << invalid;
        QTest::newRow("another application")
            << QList<Entry>{app[0], {"Ovri/app-info.json", 0100644, infoFile("2", "app.example.Other")}, app[2]} << "release"
            << invalid;
        QTest::newRow("no program") << app.mid(0, 2) << "release" << invalid;
        QTest::newRow("program not executable")
            << QList<Entry>{app[0], app[1], {"Ovri/ovri", 0100644, app[2].content}} << "release" << invalid;
        // From the unpacking folder, "Ovri/.." is that folder again and the second ".." its
        // parent, so the file would land one level outside.
        QTest::newRow("zip-slip") << with({{"Ovri/../../escaped", 0100644, "x"}}) << "release" << unpacking;
        QTest::newRow("absolute path") << with({{m_keys.filePath("escaped"), 0100644, "x"}}) << "release" << unpacking;
        // A link's content is its target. Seen from inside Ovri, the three steps up lead to the
        // unpacking folder, its parent and its grandparent.
        QTest::newRow("link climbing out") << with({{"Ovri/data", 0120777, "../../.."}}) << "release" << unpacking;
        QTest::newRow("link to an absolute path") << with({{"Ovri/data", 0120777, "/etc"}}) << "release"
                                                  << unpacking;
        // "here" points to Ovri itself, so the file would end up as Ovri/escaped, still inside. It
        // is refused all the same: nothing may be written through a link.
        QTest::newRow("written through a link")
            << with({{"Ovri/here", 0120777, "."}, {"Ovri/here/escaped", 0100644, "x"}}) << "release" << unpacking;
        QTest::newRow("device node") << with({{"Ovri/console", 020644, {}}}) << "release" << unpacking;
        QTest::newRow("setuid program")
            << QList<Entry>{app[0], app[1], {"Ovri/ovri", 0104755, app[2].content}} << "release" << unpacking;
        // The same good entries one level deeper, as updates/Ovri/..., where the application
        // folder is not at the top of the archive.
        QList<Entry> nested;
        for (Entry entry : app)
            nested.append({"updates/" + entry.name, entry.mode, entry.content});
        QTest::newRow("nested application folder") << nested << "release" << unpacking;
    }

    void refusedArchivesLeaveTheApplicationAlone()
    {
        QFETCH(QList<Entry>, entries);
        QFETCH(QString, signedWith);
        QFETCH(int, error);
        // Covers the whole root, not just the application. The archive is kept in the key folder
        // so that making it doesn't change what is compared.
        const QMap<QString, QString> before = snapshot(m_root->path());
        const QString archive = m_keys.filePath("hostile.zip");
        // The archive of the row before has the same name, and this row must not inherit its
        // entries.
        QFile::remove(archive);
        zipEntries(entries, archive);
        if (signedWith != "none")
            sign(archive, signedWith == "release" ? m_releaseKey : m_otherKey);

        QCOMPARE(installError(archive, target()), error);

        QCOMPARE(snapshot(m_root->path()), before); // nothing escaped, no backup, the application as it was
        QCOMPARE(workFolders(), QStringList());
        // These two places lie outside the snapshot of m_root, so they are asked for by name.
        QVERIFY(!QFileInfo::exists(m_tmp->path() + "/escaped"));
        QVERIFY(!QFileInfo::exists(m_keys.filePath("escaped")));
    }

    void archiveAlteredAfterSigningIsRefused()
    {
        const QString archive = signedRelease();
        QFile file(archive);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // peek() leaves the position at 40, so the write hits the byte just read. Flipping its
        // lowest bit keeps the length the same and changes the content for certain.
        QVERIFY(file.seek(40));
        const char byte = file.peek(1).at(0);
        file.write(QByteArray(1, char(byte ^ 1)));
        file.close();
        QCOMPARE(installError(archive, target()), int(Kind::invalidBundle));
        QVERIFY(QFileInfo::exists(m_installed + "/ovri"));
    }

    void programOutsideAnApplicationFolderIsRefusedFirst()
    {
        const QString archive = signedRelease();
        // The folder given holds an application folder but isn't one itself. The archive is a
        // good, signed release, so the target alone is the cause.
        QCOMPARE(installError(archive, {path("release"), m_releaseKey.publicKey, "1"}), int(Kind::notInstalledApp));
        QCOMPARE(workFolders(), QStringList());
    }

    void readOnlyFolderFailsTheSwap()
    {
        const QString archive = signedRelease();
        const QMap<QString, QString> before = snapshot(path("apps"));
        // The parent folder loses its write permission, not the application folder: renaming an
        // entry needs write access to the folder that holds it, which is what the swap fails on.
        QVERIFY(QFile::setPermissions(path("apps"), QFile::ReadOwner | QFile::ExeOwner));
        {
            // Limited to this block so that root has its override back before the snapshots and
            // cleanup(). The release is built before the permissions change.
            WithoutPermissionOverride ordinaryUser;
            QCOMPARE(installError(archive, target()), int(Kind::swapFailed));
        }
        QCOMPARE(snapshot(path("apps")), before);
        QCOMPARE(workFolders(), QStringList());
    }
};
OVRI_TEST(SelfUpdateInstallerTest);

#include "tst_selfupdateinstaller.moc"

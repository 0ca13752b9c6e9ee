/*
 * Plays an update through from a published manifest to the restarted program, against a scripted
 * server and a throwaway application folder. A test builds an archive with release(), hands its
 * bytes to offer(), which waits until the checker reports the update, and then calls updateNow()
 * and checks the outcome in the checker's state and on disk. init() makes the folders, server and
 * checker anew for each test, while the signing key is made once and shared. The file "started"
 * links both ends: its path is built into the programs, so its content shows which version ran.
 */
#include "UpdateArchives.h"
#include "platform/AppRelaunch.h"
#include "platform/PrivateTempFolder.h"
#include "platform/UserDefaults.h"
#include "support/PrivateTempDir.h"
#include "support/ScopedEnvironment.h"
#include "support/ScriptedHttpServer.h"
#include "support/TestCertificateAuthority.h"
#include "support/TestEnvironment.h"
#include "support/TestMain.h"
#include "update/UpdateChecker.h"

#include <QSignalSpy>
#include <algorithm>
#include <QTemporaryDir>
#include <QTest>

using namespace UpdateArchives;
using DownloadKind = UpdateChecker::DownloadState::Kind;

// The whole update from the offer to the restart: the archive served on loopback, installed over a
// temporary application folder whose new program writes a marker when started.
class UpdateNowTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_keys;
    SigningKey m_releaseKey;
    std::unique_ptr<PrivateTempDir> m_tmp;
    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<UserDefaults> m_defaults;
    std::unique_ptr<ScriptedHttpServer> m_server;
    std::optional<ScopedEnvironment> m_serverAddress;
    std::unique_ptr<UpdateChecker> m_checker;
    QList<UpdateChecker::DownloadState> m_states;

    QString path(const QString &name) const { return m_root->filePath(name); }

    static QByteArray fileContent(const QString &path)
    {
        QFile file(path);
        // A file that can't be opened reads as empty, so a test can poll for the marker before it
        // exists.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // A release as an archive (by default of the version on offer), signed with the release key or left unsigned.
    QByteArray release(bool signedByRelease, const QString &version = "2027.1")
    {
        makeAppFolder(path("release/Ovri"), version, path("started"));
        zipFolder(path("release/Ovri"), path("release.zip"));
        // Signing has to come between zipping and reading back, because the bytes returned here
        // are what the server hands out.
        if (signedByRelease)
            sign(path("release.zip"), m_releaseKey);
        return fileContent(path("release.zip"));
    }

    // Offers version 2027.1 through a manual check and serves `archive` for it.
    void offer(const QByteArray &archive)
    {
        m_server->script("GET", "/Ovri.zip", {ScriptedResponse::text(200, archive)});
        // The manifest names 2027.1 whatever the archive holds, which lets a test offer an archive
        // whose own version differs.
        const QJsonObject manifest{{"latestVersion", "2027.1"}, {"downloadURL", m_server->url("/Ovri.zip").toString()}};
        m_server->script("GET", "/update-manifest.json", {ScriptedResponse::json(200, QJsonDocument(manifest).toJson())});
        m_checker->checkManually();
        QTRY_VERIFY(m_checker->available());
    }

    QStringList leftInTemporaryFolder() const
    {
        QString error;
        return QDir(PrivateTempFolder::base(error)).entryList({"Ovri*"}, QDir::AllEntries | QDir::Hidden);
    }

    int archiveRequests() const
    {
        // The server is new for each test, so the count starts at zero there and includes earlier
        // attempts of the same test.
        return int(std::count_if(m_server->requests().begin(), m_server->requests().end(),
                                 [](const RecordedRequest &request) { return request.path() == "/Ovri.zip"; }));
    }

private slots:
    void initTestCase() { m_releaseKey = SigningKey::make(m_keys.filePath("release.pem")); }

    void init()
    {
        m_tmp = std::make_unique<PrivateTempDir>();
        m_root = std::make_unique<QTemporaryDir>();
        m_env = std::make_unique<TestEnvironment>();
        m_defaults = m_env->openDefaults();
        m_server = std::make_unique<ScriptedHttpServer>(TestCertificateAuthority::shared().serverConfiguration());
        // Set before the checker is made and reset after it is gone, so the address holds for the
        // checker's whole life.
        m_serverAddress.emplace("OVRI_UPDATE_BASE_URL", m_server->url().toString().toUtf8());
        makeAppFolder(path("apps/Ovri"), UpdateChecker::currentVersion, path("started"));
        m_checker = std::make_unique<UpdateChecker>(*m_defaults);
        m_checker->setInstallation({path("apps/Ovri"), m_releaseKey.publicKey, UpdateChecker::currentVersion},
                                   [](const QString &appFolder) {
            AppRelaunch::requestAfterExit(appFolder + "/ovri"); // the application's end, without ending the test
            AppRelaunch::startIfRequested();
        });
        m_states.clear();
        // The state is read back while the signal is being handled, so the list keeps the order of
        // the changes, repeats included.
        connect(m_checker.get(), &UpdateChecker::downloadStateChanged, this,
                [this] { m_states.append(m_checker->downloadState()); });
    }

    void cleanup()
    {
        // Takes things down in the reverse order of init(): the checker goes before the server and
        // the defaults it was made with, and the folders go last.
        m_checker.reset();
        m_serverAddress.reset();
        m_server.reset();
        m_defaults.reset();
        m_env.reset();
        m_root.reset();
        m_tmp.reset();
    }

    void acceptedUpdateInstallsAndStartsTheNewVersion()
    {
        offer(release(true));
        m_checker->updateNow();
        m_checker->updateNow(); // under way: no second download
        // The marker is the last effect of an update, so the checks below need no waiting of their
        // own. Download, installation and program start all fall within this one wait, hence a
        // limit above the usual five seconds.
        QTRY_COMPARE_WITH_TIMEOUT(fileContent(path("started")), QByteArray("2027.1\n"), 30'000);

        const QList<DownloadKind> kinds = [&] {
            QList<DownloadKind> list;
            for (const UpdateChecker::DownloadState &state : m_states)
                list.append(state.kind);
            return list;
        }();
        QCOMPARE(kinds, (QList<DownloadKind>{DownloadKind::Downloading, DownloadKind::Installing, DownloadKind::Relaunching}));
        QCOMPARE(archiveRequests(), 1);
        QCOMPARE(fileContent(path("apps/Ovri/ovri")), programScript("2027.1", path("started")));
        QCOMPARE(fileContent(path("apps/Ovri.bak/ovri")), programScript(UpdateChecker::currentVersion, path("started")));
        QCOMPARE(leftInTemporaryFolder(), QStringList()); // neither the archive nor the work folder
    }

    void refusedUpdateSaysWhyKeepsTheOfferAndCanBeRetried()
    {
        offer(release(false));
        m_checker->updateNow();
        QTRY_COMPARE(m_checker->downloadState().kind, DownloadKind::Failed);
        QCOMPARE(m_checker->downloadState().message, "The downloaded update looks corrupted.");
        QVERIFY(m_checker->available());
        QCOMPARE(leftInTemporaryFolder(), QStringList());
        QCOMPARE(fileContent(path("apps/Ovri/ovri")), programScript(UpdateChecker::currentVersion, path("started")));

        m_checker->updateNow();
        // The state may still be Failed from the first attempt, so waiting for Failed alone could
        // pass at once. A second archive request shows that the retry really went out.
        QTRY_COMPARE(archiveRequests(), 2);
        QTRY_COMPARE(m_checker->downloadState().kind, DownloadKind::Failed);

        m_checker->remindLater();
        // Compared without waiting: remindLater() has to drop both the failure and the offer
        // before it returns.
        QCOMPARE(m_checker->downloadState().kind, DownloadKind::Idle);
        QVERIFY(!m_checker->available());
    }

    void olderReleaseOfferedAsNewerIsNotInstalled()
    {
        // The signature is good here, so the refusal must come from the version: 2027.1 was
        // offered, but the archive holds 2026.1.0.
        offer(release(true, "2026.1.0"));
        m_checker->updateNow();
        QTRY_COMPARE(m_checker->downloadState().kind, DownloadKind::Failed);
        QCOMPARE(m_checker->downloadState().message, "The downloaded update looks corrupted.");
        QCOMPARE(fileContent(path("apps/Ovri/ovri")), programScript(UpdateChecker::currentVersion, path("started")));
        // An accepted update leaves the previous folder here, so its absence shows that the
        // refusal came before the folders were exchanged.
        QVERIFY(!QFileInfo::exists(path("apps/Ovri.bak")));
        QVERIFY(!QFileInfo::exists(path("started")));
    }
};
OVRI_TEST(UpdateNowTest);

#include "tst_updatenow.moc"

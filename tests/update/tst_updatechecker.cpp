/*
 * Tests the update checker against scripted local servers: comparing versions, decoding manifests,
 * putting an offer off, periodic checks, and downloads that succeed, fail, stall or are cut short.
 * Before each test init() makes a new environment, settings store and HTTPS server, and points the
 * checker at that server through an environment variable. A test scripts the answers, then either
 * runs one of the checker's tasks to its end with TaskRunner or starts it and waits while the
 * event loop turns. The outcome is read from the checker's state, the server's list of requests
 * and the archives left in the temporary folder. Quitting, being killed and a full disk are tried
 * in child programs.
 */
#include "core/UserFacingError.h"
#include "platform/PrivateTempFolder.h"
#include "platform/UserDefaults.h"
#include "providers/HttpStream.h"
#include "support/FileSizeLimit.h"
#include "support/PrivateTempDir.h"
#include "support/ScopedEnvironment.h"
#include "support/ScriptedHttpServer.h"
#include "support/SmallDisk.h"
#include "support/TestCertificateAuthority.h"
#include "support/TaskRunner.h"
#include "support/TestEnvironment.h"
#include "support/TestMain.h"
#include "update/UpdateChecker.h"
#include "update/UpdateManifest.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// The default download address is under .test, a domain reserved for testing; tests that really
// download pass an address of their own server.
QByteArray manifestJson(const QString &version, const QUrl &download = QUrl("https://example.test/Ovri.zip"))
{
    return QJsonDocument(QJsonObject{{"latestVersion", version}, {"downloadURL", download.toString()}}).toJson();
}

// The archives of downloads in the user's private temporary folder.
QStringList archivesLeft()
{
    QString error;
    return QDir(PrivateTempFolder::base(error)).entryList({"OvriDownload-*"}, QDir::Files);
}

} // namespace

// Members depend on the ones above them: the settings are opened from the environment, and the
// address is that of the server. cleanup() therefore drops them from the bottom up.
class UpdateCheckerTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<UserDefaults> m_defaults;
    std::unique_ptr<ScriptedHttpServer> m_server;
    // Optional so that a test can point the checker elsewhere midway: emplace() destroys the
    // setting in force before it makes the next.
    std::optional<ScopedEnvironment> m_serverAddress;

    // Tests count on a single answer serving repeated requests, and on a later call taking over
    // from an earlier one.
    void serveManifest(QList<ScriptedResponse> answers)
    {
        m_server->script("GET", "/update-manifest.json", std::move(answers));
    }

private slots:
    void init()
    {
        m_env = std::make_unique<TestEnvironment>();
        m_defaults = m_env->openDefaults();
        // Uses a certificate from the tests' own authority, since the checker accepts nothing but
        // https addresses.
        m_server = std::make_unique<ScriptedHttpServer>(TestCertificateAuthority::shared().serverConfiguration());
        m_serverAddress.emplace("OVRI_UPDATE_BASE_URL", m_server->url().toString().toUtf8());
    }

    void cleanup()
    {
        m_serverAddress.reset();
        m_server.reset();
        m_defaults.reset();
        m_env.reset();
    }

    void versionsCompareNumberByNumber_data()
    {
        QTest::addColumn<QString>("candidate");
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("newer");
        // Compared as text, "10" would come before "9"; as numbers, 10 is greater.
        QTest::newRow("ten after nine") << "1.2.10" << "1.2.9" << true;
        QTest::newRow("nine before ten") << "1.2.9" << "1.2.10" << false;
        QTest::newRow("equal") << "2026.1.8" << "2026.1.8" << false;
        // A missing part counts as zero, so this compares 2026.1.8.0 with 2026.1.8.0: equal, and
        // equal is not newer.
        QTest::newRow("extra zero part") << "2026.1.8.0" << "2026.1.8" << false;
        QTest::newRow("extra one part") << "2026.1.8.1" << "2026.1.8" << true;
        // The whole part "9beta" becomes 0, not 9, so the candidate reads as 2026.1.0 and equals
        // the current version.
        QTest::newRow("letters count as zero") << "2026.1.9beta" << "2026.1.0" << false;
        QTest::newRow("empty never newer") << "" << "2026.1.8" << false;
        // With its empty parts dropped the candidate is 2026.1.9; read as zeros, they would make
        // it start with 0 and lose to 2026.
        QTest::newRow("empty parts dropped") << ".2026..1.9." << "2026.1.8" << true;
        QTest::newRow("signs read") << "2026.1.+9" << "2026.1.8" << true;
        // The last part is -1 against a missing one, which counts as 0. Were the sign ignored, 1
        // would beat 0 and the row would fail.
        QTest::newRow("negative part") << "2026.1.-1" << "2026.1" << false;
        QTest::newRow("bare sign is zero") << "2026.1.+" << "2026.1.0" << false;
        // " 9" counts as 0. Trimming the space first would read 9 and make the candidate newer.
        QTest::newRow("space is not a digit") << "2026.1. 9" << "2026.1.0" << false;
        // The last part doesn't fit in 64 bits and becomes 0, which is less than 1. Held at the
        // greatest possible number instead, it would be newer.
        QTest::newRow("overflow is zero") << "2026.1.99999999999999999999" << "2026.1.1" << false;
    }
    void versionsCompareNumberByNumber()
    {
        QFETCH(QString, candidate);
        QFETCH(QString, current);
        QFETCH(bool, newer);
        QCOMPARE(UpdateChecker::isVersionNewerThan(candidate, current), newer);
    }

    void manifestsDecodeStrictly()
    {
        // An unknown field such as "other" is passed over, so a manifest may gain fields without
        // shutting out programs that don't know them.
        const auto full = UpdateManifest::decode("{\"latestVersion\":\"3.0\",\"downloadURL\":\"https://a.test/x.zip\",\"releaseNotes\":\"Fixes\",\"other\":1}");
        QVERIFY(full);
        QCOMPARE(full->latestVersion, "3.0");
        QCOMPARE(full->downloadURL, QUrl("https://a.test/x.zip"));
        QCOMPARE(full->releaseNotes, QStringLiteral("Fixes"));
        // Null notes count the same as none; notes of another type, like the 5 below, make the
        // whole manifest unreadable.
        const auto nullNotes = UpdateManifest::decode("{\"latestVersion\":\"3.0\",\"downloadURL\":\"https://a.test/x.zip\",\"releaseNotes\":null}");
        QVERIFY(nullNotes);
        QCOMPARE(nullNotes->releaseNotes, std::nullopt);

        // In turn: no version, a version that is a number, an address that doesn't parse, notes of
        // the wrong type, an array in place of an object, and no JSON at all. Each must give no
        // manifest rather than a half-filled one.
        for (const QByteArray &bad : {QByteArray("{\"downloadURL\":\"https://a.test/x.zip\"}"),
                                     QByteArray("{\"latestVersion\":3,\"downloadURL\":\"https://a.test/x.zip\"}"),
                                     QByteArray("{\"latestVersion\":\"3\",\"downloadURL\":\"https://a b/%zz\"}"),
                                     QByteArray("{\"latestVersion\":\"3\",\"downloadURL\":\"https://a.test/x.zip\",\"releaseNotes\":5}"),
                                     QByteArray("[]"), QByteArray("not json")})
            QVERIFY2(!UpdateManifest::decode(bad), bad.constData());
    }

    void manualCheckSaysWhatItFound_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("result");
        QTest::addColumn<bool>("offered");
        const QString unreachable = "Couldn't reach the update server. Try again later.";
        // Holds while the program's own version is below 2027.0.1; from that version on there
        // would be nothing to offer.
        QTest::newRow("newer") << 200 << manifestJson("2027.0.1") << "Version 2027.0.1 is available." << true;
        // Depends on the program's own version too: were it older than 2026.1.8, this manifest
        // would be an offer.
        QTest::newRow("same") << 200 << manifestJson("2026.1.8")
                              << "You're up to date — 2026.1.8 is the latest version." << false;
        // The body is a good manifest with a newer version, so the test fails if the status is
        // ignored.
        QTest::newRow("404") << 404 << manifestJson("2027.0.1") << unreachable << false;
        QTest::newRow("unreadable") << 200 << QByteArray("{\"latestVersion\":1}") << unreachable << false;
    }
    void manualCheckSaysWhatItFound()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, result);
        QFETCH(bool, offered);
        serveManifest({ScriptedResponse::json(status, body)});
        UpdateChecker checker(*m_defaults);
        checker.checkManually();
        // The flag is up as soon as checkManually() returns. The answer comes later through the
        // event loop, which QTRY_VERIFY keeps turning.
        QVERIFY(checker.isCheckingManually());
        QTRY_VERIFY(!checker.isCheckingManually());
        QCOMPARE(checker.lastManualCheckResult(), result);
        QCOMPARE(checker.available().has_value(), offered);
    }

    // Follows one checker through a chain of states, so the order matters: 2027.0.1 is offered and
    // put off, a silent check keeps quiet about it, 2027.0.2 is offered nonetheless and put off as
    // well, and a manual check offers it again.
    void snoozedVersionWaitsButOthersAndManualChecksDoNot()
    {
        serveManifest({ScriptedResponse::json(200, manifestJson("2027.0.1"))});
        UpdateChecker checker(*m_defaults);
        TaskRunner::run(checker.silentCheck());
        QCOMPARE(checker.available()->latestVersion, "2027.0.1");

        checker.remindLater();
        QCOMPARE(checker.available(), std::nullopt);
        QVERIFY(checker.isSnoozed("2027.0.1"));
        // The whole version has to match: 2027.0 is the beginning of the snoozed 2027.0.1 but
        // isn't put off with it.
        QVERIFY(!checker.isSnoozed("2027.0"));
        TaskRunner::run(checker.silentCheck());
        QCOMPARE(checker.available(), std::nullopt);

        serveManifest({ScriptedResponse::json(200, manifestJson("2027.0.2"))});
        TaskRunner::run(checker.silentCheck());
        QCOMPARE(checker.available()->latestVersion, "2027.0.2");

        // Puts off 2027.0.2 too, so that the check that follows can offer it only by passing over
        // the snooze.
        checker.remindLater();
        serveManifest({ScriptedResponse::json(200, manifestJson("2027.0.2"))});
        TaskRunner::run(checker.runManualCheck());
        QCOMPARE(checker.available()->latestVersion, "2027.0.2");

        // An expired snooze no longer holds the version back.
        m_defaults->setValue(UpdateChecker::snoozeUntilKey, 0.0);
        QVERIFY(!checker.isSnoozed("2027.0.2"));
    }

    // The loop's check is the silent one: a version put off stays unoffered, a newer one is offered.
    void periodicCheckOffersWhatTheSilentCheckWould()
    {
        serveManifest({ScriptedResponse::json(200, manifestJson("2027.0.1"))});
        UpdateChecker checker(*m_defaults);
        TaskRunner::run(checker.silentCheck());
        checker.remindLater();
        // The check above has already asked the server, so the periodic requests are counted from
        // here.
        const qsizetype asked = m_server->requests().size();

        // The timer is found by its object name among the checker's children; renaming it or
        // giving it another parent breaks this test.
        auto *loop = checker.findChild<QTimer *>("periodicCheck");
        QVERIFY(loop);
        QCOMPARE(loop->interval(), UpdateChecker::checkIntervalSeconds * 1000);
        checker.startPeriodicChecksIfNeeded();
        // Comes after the start, so that starting the loop can't put the long interval back. A
        // running QTimer takes up the new interval.
        loop->setInterval(10); // six hours pass quickly
        // Two more requests show that the timer repeats; one that fires a single time would stop
        // at asked + 1.
        QTRY_VERIFY(m_server->requests().size() >= asked + 2);
        QCOMPARE(checker.available(), std::nullopt);

        serveManifest({ScriptedResponse::json(200, manifestJson("2027.0.2"))});
        // Waits for an offer before the next line reads through the optional, which is empty until
        // then.
        QTRY_VERIFY(checker.available());
        QCOMPARE(checker.available()->latestVersion, "2027.0.2");
        checker.setAutoCheckEnabled(false);
    }

    void remindLaterWithNothingOfferedWritesNothing()
    {
        UpdateChecker checker(*m_defaults);
        checker.remindLater();
        // Undefined means the key was never written, which a stored empty text or zero would not
        // show.
        QVERIFY(m_defaults->value(UpdateChecker::snoozedVersionKey).isUndefined());
        QVERIFY(m_defaults->value(UpdateChecker::snoozeUntilKey).isUndefined());
    }

    void switchStartsAndStopsTheLoop()
    {
        UpdateChecker checker(*m_defaults);
        checker.startPeriodicChecksIfNeeded();
        QVERIFY(checker.isPeriodicCheckRunning());
        // Off wins over a start: the next startPeriodicChecksIfNeeded() must do nothing. Switching
        // on again starts the loop by itself, without another call.
        checker.setAutoCheckEnabled(false);
        QVERIFY(!checker.isPeriodicCheckRunning());
        checker.startPeriodicChecksIfNeeded();
        QVERIFY(!checker.isPeriodicCheckRunning());
        checker.setAutoCheckEnabled(true);
        QVERIFY(checker.isPeriodicCheckRunning());
        QVERIFY(m_server->requests().isEmpty()); // no check at once
    }

    void onlyHttpsReachesTheUpdateServer()
    {
        QVERIFY(UpdateChecker::isAcceptedAddress(QUrl("https://updates.example.test/x.zip")));
        QVERIFY(!UpdateChecker::isAcceptedAddress(QUrl("http://updates.example.test/x.zip")));
        // Loopback is no exception: a plain address is refused on the local machine as well, which
        // is why these tests need an https server.
        QVERIFY(!UpdateChecker::isAcceptedAddress(QUrl("http://127.0.0.1:8080/x.zip")));
        QVERIFY(!UpdateChecker::isAcceptedAddress(QUrl("ftp://127.0.0.1/x.zip")));
        // The scheme is right but there is no host, so the scheme alone isn't enough.
        QVERIFY(!UpdateChecker::isAcceptedAddress(QUrl("https:///x.zip")));

        // A plain server with the same manifest is never asked, neither directly nor through a redirect.
        ScriptedHttpServer plain;
        // The plain server would answer properly, so a request that did reach it would yield a
        // manifest or an archive and fail the checks below.
        plain.script("GET", "/update-manifest.json", {ScriptedResponse::json(200, manifestJson("2027.0.1"))});
        plain.script("GET", "/Ovri.zip", {ScriptedResponse::text(200, "archive")});
        m_serverAddress.emplace("OVRI_UPDATE_BASE_URL", plain.url().toString().toUtf8());
        UpdateChecker checker(*m_defaults);
        QCOMPARE(TaskRunner::run(checker.fetchManifest()), std::nullopt);

        // Now the first request goes to the https server, and the step to plain http hides in its
        // redirect. A manifest refused this way gives nothing, while a refused download throws.
        m_serverAddress.emplace("OVRI_UPDATE_BASE_URL", m_server->url().toString().toUtf8());
        serveManifest({ScriptedResponse::redirect(302, plain.url("/update-manifest.json"))});
        QCOMPARE(TaskRunner::run(checker.fetchManifest()), std::nullopt);
        m_server->script("GET", "/Ovri.zip", {ScriptedResponse::redirect(302, plain.url("/Ovri.zip"))});
        QVERIFY_THROWS_EXCEPTION(std::exception, TaskRunner::run(checker.download({"2027", m_server->url("/Ovri.zip"), {}})));
        // Stands at the end to cover all three attempts: the direct one, the redirected manifest
        // and the redirected archive.
        QVERIFY(plain.requests().isEmpty());
    }

    // The installer's errors carry their own words; any other error is a failed download with its reason.
    void failureTextsNameTheCause()
    {
        using Kind = SelfUpdateInstaller::InstallError::Kind;
        // These texts are compared whole, so an added "Download failed — " in front would fail.
        // The two checks after the loop expect that prefix for other errors.
        const QList<std::pair<Kind, QString>> installerTexts{
            {Kind::notInstalledApp, "This build isn't an installed app, so it can't update itself."},
            {Kind::extractionFailed, "Couldn't unpack the update."},
            {Kind::invalidBundle, "The downloaded update looks corrupted."},
            {Kind::swapFailed, "Couldn't replace the app on disk — it may need permission to write to its own folder."},
        };
        for (const auto &[kind, text] : installerTexts)
            QCOMPARE(UpdateChecker::userMessage(SelfUpdateInstaller::InstallError(kind)), text);
        QCOMPARE(UpdateChecker::userMessage(UserFacingError("The disk is full.")), "Download failed — The disk is full.");
        QCOMPARE(UpdateChecker::userMessage(std::runtime_error("Connection reset")), "Download failed — Connection reset");
    }

    void downloadWritesPiecesWithProgress_data()
    {
        QTest::addColumn<bool>("sizeAnnounced");
        QTest::newRow("size announced") << true;
        QTest::newRow("size not announced") << false;
    }
    void downloadWritesPiecesWithProgress()
    {
        QFETCH(bool, sizeAnnounced);
        // Three full pieces and a remainder of 1000 bytes, so the last write is shorter than a
        // piece.
        const QByteArray archive(UpdateChecker::downloadPieceBytes * 3 + 1000, 'z');
        ScriptedResponse answer = ScriptedResponse::text(200, archive).inPieces(64 * 1024);
        // With chunked encoding the answer carries no total length, so there is nothing to work
        // out a fraction from.
        answer.chunkedEncoding = !sizeAnnounced;
        m_server->script("GET", "/Ovri.zip", {answer});
        UpdateChecker checker(*m_defaults);
        QList<std::optional<double>> fractions;
        // Collects the fraction at each change of state while the download runs; the checker has
        // to outlive the connection's use of it, and does so within this test.
        connect(&checker, &UpdateChecker::downloadStateChanged, this,
                [&] { fractions.append(checker.downloadState().fraction); });
        const QString path = TaskRunner::run(checker.download({"2027", m_server->url("/Ovri.zip"), {}}));
        QVERIFY(path.contains("/OvriDownload-"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), archive);
        QFile::remove(path);
        if (!sizeAnnounced) {
            QVERIFY(fractions.isEmpty()); // no fraction without a size, and no length to hold the file to
            return;
        }
        // One fraction for each full piece and none for the 1000 bytes left over. The last is
        // therefore 3 pieces out of 3 pieces plus 1000 bytes, just short of 1, and not 1 itself.
        QCOMPARE(fractions.size(), 3);
        QCOMPARE(*fractions.last(), 3.0 * UpdateChecker::downloadPieceBytes / archive.size());
    }

    // Servers often answer from a mirror on another host: the manifest and the archive are fetched through
    // redirects, to a bounded depth.
    void manifestAndArchiveFollowRedirects()
    {
        ScriptedHttpServer mirror(TestCertificateAuthority::shared().serverConfiguration());
        const QByteArray archive(100 * 1024, 'z');
        mirror.script("GET", "/Ovri.zip", {ScriptedResponse::text(200, archive)});
        QUrl mirrorURL = mirror.url("/Ovri.zip");
        mirrorURL.setHost("localhost"); // another origin than 127.0.0.1
        // The path is: the manifest's usual address, the moved one, /latest.zip named in that
        // manifest, then the archive on the mirror. Three of these requests go to m_server, which
        // the count at the end relies on.
        serveManifest({ScriptedResponse::redirect(301, m_server->url("/moved/update-manifest.json"))});
        m_server->script("GET", "/moved/update-manifest.json", {ScriptedResponse::json(200, manifestJson("2027.0.1", m_server->url("/latest.zip")))});
        m_server->script("GET", "/latest.zip", {ScriptedResponse::redirect(302, mirrorURL)});
        UpdateChecker checker(*m_defaults);
        const std::optional<UpdateManifest> manifest = TaskRunner::run(checker.fetchManifest());
        QVERIFY(manifest);
        const QString path = TaskRunner::run(checker.download(*manifest));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), archive);
        QFile::remove(path);

        // Redirects to itself, so it ends only because the number of redirects is bounded.
        m_server->script("GET", "/loop.zip", {ScriptedResponse::redirect(307, m_server->url("/loop.zip"))});
        try {
            TaskRunner::run(checker.download({"2027", m_server->url("/loop.zip"), {}}));
            QFAIL("an endless redirect was followed to its end");
        } catch (const std::exception &error) {
            // The redirect that is no longer followed counts as the server's answer, so the
            // message names its status, 307.
            QCOMPARE(UpdateChecker::userMessage(error), "Download failed — The server did not send the update (status 307).");
        }
        // Three requests from the first half, then the first one for /loop.zip and one more for
        // each redirect followed. With a bound of 5, say, that would be 3 + 5 + 1 = 9.
        QCOMPARE(m_server->requests().size(), 3 + HttpStream::maxRedirects + 1);
    }

    void downloadFailuresAreExplained()
    {
        m_server->script("GET", "/missing.zip", {ScriptedResponse::text(404, "gone")});
        // The answer begins as a success and the connection then drops, so this failure comes
        // after the status was accepted, unlike the 404.
        ScriptedResponse cut = ScriptedResponse::text(200, QByteArray(1000, 'z'));
        cut.ending = ScriptedResponse::Ending::DropConnection;
        m_server->script("GET", "/cut.zip", {cut});
        UpdateChecker checker(*m_defaults);
        for (const QString &name : {QStringLiteral("/missing.zip"), QStringLiteral("/cut.zip")}) {
            try {
                TaskRunner::run(checker.download({"2027", m_server->url(name), {}}));
                QFAIL("the download succeeded");
            } catch (const std::exception &error) {
                QVERIFY2(UpdateChecker::userMessage(error).startsWith("Download failed — "), error.what());
            }
        }
        QString error;
        QCOMPARE(QDir(PrivateTempFolder::base(error)).entryList({"OvriDownload-*"}), QStringList()); // nothing left behind
    }

    // A download that cannot be written whole says why, in the system's words, and leaves nothing behind.
    void aDownloadThatDoesNotFitSaysWhy()
    {
        // The archive is three pieces long and the limit below lies 1000 bytes past the first: one
        // piece fits, and the second runs into the limit.
        m_server->script("GET", "/Ovri.zip", {ScriptedResponse::text(200, QByteArray(UpdateChecker::downloadPieceBytes * 3, 'z'))});
        UpdateChecker checker(*m_defaults);
        try {
            // Lives inside the try block, so the limit object is gone before the handler runs its
            // checks.
            FileSizeLimit limit(UpdateChecker::downloadPieceBytes + 1000);
            TaskRunner::run(checker.download({"2027", m_server->url("/Ovri.zip"), {}}));
            QFAIL("a download past the size limit was reported as done");
        } catch (const std::exception &error) {
            QCOMPARE(UpdateChecker::userMessage(error), "Download failed — File too large");
        }
        QString error;
        QCOMPARE(QDir(PrivateTempFolder::base(error)).entryList({"OvriDownload-*"}), QStringList());
    }

    // A server that announces 5 MB, sends a part and then nothing: the download ends after the stall time-out
    // with its reason, leaves no part of the archive behind, and can be tried again.
    void aStalledDownloadEndsWithItsReasonAndCanBeRetried()
    {
        using namespace std::chrono_literals;
        // The counts below are exact, so the test has a temporary folder of its own, where
        // archives of other downloads can't be counted in.
        PrivateTempDir temp;
        m_server->script("GET", "/Ovri.zip", {ScriptedResponse::stalling(5 * 1024 * 1024, 300 * 1024)});
        serveManifest({ScriptedResponse::json(200, manifestJson("2027.0.1", m_server->url("/Ovri.zip")))});
        UpdateChecker checker(*m_defaults);
        // Short so that the test ends soon; the expected message names the same 2 seconds.
        checker.setDownloadStallTimeout(2s);
        // Provides the offer that updateNow() then downloads.
        TaskRunner::run(checker.silentCheck());
        for (int attempt = 1; attempt <= 2; ++attempt) {
            checker.updateNow(); // the banner's "Update Now", then its retry
            QCOMPARE(checker.downloadState().kind, UpdateChecker::DownloadState::Kind::Downloading);
            // Waits until the partial archive really exists; without this, finding none after the
            // failure would prove little.
            QTRY_COMPARE(archivesLeft().size(), 1);
            QTRY_COMPARE_WITH_TIMEOUT(checker.downloadState().kind, UpdateChecker::DownloadState::Kind::Failed, 20'000);
            QCOMPARE(checker.downloadState().message, "Download failed — Nothing arrived from the server for 2 seconds.");
            QCOMPARE(archivesLeft(), QStringList());
            // The offer has to outlast the failure, as the second pass calls updateNow() without
            // another check.
            QVERIFY(checker.available());
        }
    }

    // A failure belongs to the version it happened to: a newer version offered after it starts afresh.
    void aNewlyOfferedVersionShowsNoEarlierFailure()
    {
        m_server->script("GET", "/Ovri.zip", {ScriptedResponse::text(404, "gone")});
        serveManifest({ScriptedResponse::json(200, manifestJson("2027.1.0", m_server->url("/Ovri.zip")))});
        UpdateChecker checker(*m_defaults);
        TaskRunner::run(checker.silentCheck());
        checker.updateNow();
        // The failure must have arrived before the newer version is offered, or there would be
        // nothing to clear.
        QTRY_COMPARE(checker.downloadState().kind, UpdateChecker::DownloadState::Kind::Failed);

        serveManifest({ScriptedResponse::json(200, manifestJson("2027.1.1", m_server->url("/Ovri.zip")))});
        TaskRunner::run(checker.silentCheck());
        QCOMPARE(checker.available()->latestVersion, "2027.1.1");
        // Compared with a default-made state, so the kind, the message and the fraction must all
        // be back at their beginnings.
        QCOMPARE(checker.downloadState(), UpdateChecker::DownloadState{});
    }

    // A partial archive is removed when the program quits in the middle of its download, and one that a
    // killed program left behind is removed at the next start; a download under way elsewhere keeps its own.
    void partialArchivesDoNotOutliveTheirProgram()
    {
        PrivateTempDir temp;
        QProcess quitting;
        quitting.start(UPDATE_DOWNLOAD_CHILD, {"quit"});
        QVERIFY(quitting.waitForFinished(60'000));
        QCOMPARE(quitting.readAllStandardOutput(), "downloading\n");
        QCOMPARE(quitting.exitCode(), 0);
        QCOMPARE(archivesLeft(), QStringList());

        QProcess killed;
        killed.start(UPDATE_DOWNLOAD_CHILD, {"wait"});
        // The child's line shows that its download is under way. Killed before that, it might not
        // have made an archive yet.
        QVERIFY(killed.waitForReadyRead(60'000));
        QCOMPARE(killed.readAllStandardOutput(), "downloading\n");
        killed.kill();
        QVERIFY(killed.waitForFinished(60'000));
        QString error;
        // Stands for a download in progress: this process keeps the file object until the test
        // ends, so it is still held when the clean-up runs.
        const std::unique_ptr<PartialFile> underWay =
            PartialFile::create(PrivateTempFolder::base(error) + "/OvriDownload-under-way.zip", error);
        QVERIFY2(underWay, qPrintable(error));
        // The killed child's archive and the one held here. This confirms that the kill did leave
        // something for the clean-up to remove.
        QCOMPARE(archivesLeft().size(), 2);

        UpdateChecker::removeAbandonedDownloads();
        QCOMPARE(archivesLeft(), QStringList({"OvriDownload-under-way.zip"}));
    }

    void aDownloadThatFillsTheDiskSaysWhy()
    {
        // Not each machine allows a small disk to be made, so the test is skipped with the reason
        // instead of failing.
        if (const auto whyNot = SmallDisk::unavailableReason())
            QSKIP(qPrintable("A full disk cannot be made here, so the size limit test above stands for it: " + *whyNot));
        QTemporaryDir mountPoint;
        QProcess child;
        SmallDisk::start(child, mountPoint.path(), 512, UPDATE_FULL_DISK_CHILD, {mountPoint.path()});
        QVERIFY(child.waitForFinished(120000));
        // Both outputs are joined so that a failing check can print all the child had to say.
        const QByteArray output = child.readAllStandardOutput() + child.readAllStandardError();
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, output.constData());
        // The "ok" line has to follow the error text directly: the child must have met the full
        // disk, worded it this way and then gone on to its own end.
        QVERIFY2(output.contains("error: Download failed — No space left on device\nok\n"), output.constData());
    }
};
OVRI_TEST(UpdateCheckerTest);

#include "tst_updatechecker.moc"

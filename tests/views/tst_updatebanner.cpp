#include "QmlViewHarness.h"
#include "QuickItems.h"
#include "platform/PrivateTempFolder.h"
#include "platform/UserDefaults.h"
#include "support/PrivateTempDir.h"
#include "support/ScopedEnvironment.h"
#include "support/ScriptedHttpServer.h"
#include "support/TestCertificateAuthority.h"
#include "support/TestEnvironment.h"
#include "support/TestMain.h"
#include "update/UpdateChecker.h"
#include "views/update/UpdateBannerContent.h"
#include "views/update/UpdateOffer.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

namespace {

// An update checker that has found version 2027.1 on a scripted server.
struct OfferedUpdate {
    TestEnvironment env;
    const std::unique_ptr<UserDefaults> defaults = env.openDefaults();
    ScriptedHttpServer server{TestCertificateAuthority::shared().serverConfiguration()};
    UpdateChecker checker{*defaults};

    OfferedUpdate()
    {
        const ScopedEnvironment address("OVRI_UPDATE_BASE_URL", server.url().toString().toUtf8());
        const QJsonObject manifest{{"latestVersion", "2027.1"}, {"downloadURL", server.url("/Ovri.zip").toString()}};
        server.script("GET", "/update-manifest.json", {ScriptedResponse::json(200, QJsonDocument(manifest).toJson())});
        checker.checkManually();
        if (!QTest::qWaitFor([this] { return checker.available().has_value(); }))
            qWarning("no update was offered");
    }
};

} // namespace

// The update banner: what it shows in each state of an update, and its two actions carried through to the
// update checker.
class UpdateBannerTest : public QObject {
    Q_OBJECT

private slots:
    void contentFollowsTheState_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QVariant>("fraction");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("statusLine");
        QTest::addColumn<bool>("offersActions");
        QTest::addColumn<double>("fill");
        QTest::addColumn<QString>("label");
        const QString down = "arrow.down.circle.fill";
        QTest::newRow("offered") << "idle" << QVariant() << down << "Update Available" << true << 0.35 << "Downloading…";
        QTest::newRow("size unknown") << "downloading" << QVariant() << down << "Downloading Update" << false << 0.35
                                      << "Downloading…";
        QTest::newRow("42 percent") << "downloading" << QVariant(0.426) << down << "Downloading Update" << false
                                    << 0.426 << "42%";
        QTest::newRow("almost done") << "downloading" << QVariant(0.999) << down << "Downloading Update" << false
                                     << 0.999 << "99%";
        QTest::newRow("all written") << "downloading" << QVariant(1.0) << down << "Downloading Update" << false << 1.0
                                     << "100%";
        QTest::newRow("installing") << "installing" << QVariant() << down << "Installing" << false << 0.35
                                    << "Installing…";
        QTest::newRow("restarting") << "relaunching" << QVariant() << "checkmark.circle.fill" << "Restarting Ovri"
                                    << false << 1.0 << "Restarting…";
        QTest::newRow("failed") << "failed" << QVariant() << "exclamationmark.triangle.fill" << "Update Failed" << true
                                << 0.35 << "Downloading…";
    }

    void contentFollowsTheState()
    {
        QFETCH(QString, state);
        QFETCH(QVariant, fraction);
        UpdateBannerContent content;
        content.setState(state);
        content.setFraction(fraction);
        QTEST(content.symbol(), "symbol");
        QTEST(content.statusLine(), "statusLine");
        QTEST(content.offersActions(), "offersActions");
        QCOMPARE(content.showsProgress(), !content.offersActions());
        if (content.showsProgress()) {
            QTEST(content.progressFill(), "fill");
            QTEST(content.progressLabel(), "label");
        }
    }

    void notesBoxOnlyWithNotesAndFailureShowsItsMessage()
    {
        QmlViewHarness harness;
        QVERIFY(harness.show("Item { UpdateBanner { version: \"2027.1\"; updateState: \"failed\"; failureMessage: "
                             "\"Couldn't unpack the update.\" } }"));
        QVERIFY(!harness.item("updateReleaseNotes")->isVisible());
        QCOMPARE(harness.item("updateFailureMessage")->property("text").toString(), "Couldn't unpack the update.");
        QVERIFY(harness.item("updateNowButton")->isVisible());
        QVERIFY(harness.item("updateNotNowButton")->isVisible());

        const QString longNotes = QStringList(40, "A line of the release notes.").join('\n');
        QVERIFY(harness.show("Item { UpdateBanner { version: \"2027.1\"; updateState: \"installing\"; releaseNotes: \""
                             + longNotes.toUtf8().replace("\n", "\\n") + "\" } }"));
        QVERIFY(harness.item("updateReleaseNotes")->isVisible());
        QCOMPARE(harness.item("updateReleaseNotesScroller")->height(), 120.0); // the notes scroll, the card stays
        QVERIFY(harness.item("updateReleaseNotesScrollBar")->isVisible());
        QVERIFY(!harness.item("updateNowButton")->isVisible());
        QVERIFY(!harness.item("updateNotNowButton")->isVisible());
        QVERIFY(!harness.item("updateFailureMessage")->isVisible());
    }

    // The notes read as written, markup and runs of spaces included, with 3 points between their lines; a
    // box whose notes fit has no scroll bar.
    void notesReadVerbatimWithRoomBetweenLines()
    {
        QmlViewHarness harness;
        const auto notesHeight = [&](const QString &notes) {
            const QByteArray escaped = notes.toUtf8().replace("\n", "\\n");
            if (!harness.show("Item { UpdateBanner { version: \"2027.1\"; updateState: \"failed\"; releaseNotes: \""
                              + escaped + "\" } }"))
                return -1.0;
            return harness.item("updateReleaseNotesText")->implicitHeight();
        };
        const double oneLine = notesHeight("Fixes");
        QCOMPARE(notesHeight("Fixes\nMore fixes"), 2 * oneLine + 3);

        notesHeight("a <b>bold</b> &amp;  two spaces\nnext");
        QQuickItem *text = harness.item("updateReleaseNotesText");
        QString shown;
        QVERIFY(QMetaObject::invokeMethod(text, "getText", Q_RETURN_ARG(QString, shown), Q_ARG(int, 0),
                                          Q_ARG(int, text->property("length").toInt())));
        QCOMPARE(shown.replace(QChar::LineSeparator, '\n').replace(QChar::ParagraphSeparator, '\n'),
                 "a <b>bold</b> &amp;  two spaces\nnext");
        QVERIFY(!harness.item("updateReleaseNotesScrollBar")->isVisible());
    }

    // Update Now runs the checker's update (here the archive is missing, so it fails and says so), and the
    // close control puts the version off for a day and withdraws the offer.
    void actionsReachTheChecker()
    {
        OfferedUpdate update;
        UpdateOffer offer(update.checker);
        QmlViewHarness harness;
        QQuickItem *overlay = harness.show("UpdateBannerOverlay {}", {{"offer", QVariant::fromValue(&offer)}});
        QVERIFY(overlay);
        QCOMPARE(harness.item("updateBannerTitle")->property("text").toString(), "Ovri 2027.1");
        QTRY_COMPARE(harness.item("updateBanner")->opacity(), 1.0);

        harness.click("updateNowButton");
        QTRY_COMPARE(harness.item("updateBannerStatus")->property("text").toString(), "Update Failed");
        QVERIFY(harness.item("updateFailureMessage")->property("text").toString().startsWith("Download failed — "));

        QSignalSpy gone(overlay, SIGNAL(gone()));
        harness.click("updateNotNowButton");
        QVERIFY(!update.checker.available());
        QTRY_COMPARE(gone.count(), 1); // after sliding down and fading out
        QCOMPARE(harness.item("updateBanner")->opacity(), 0.0);
        QCOMPARE(harness.item("updateBannerTitle")->property("text").toString(), "Ovri 2027.1");
        QCOMPARE(update.checker.downloadState().kind, UpdateChecker::DownloadState::Kind::Idle);
        QVERIFY(update.checker.isSnoozed("2027.1"));
    }

    // A download under way can be stopped from the banner: the offer stands again as before the download,
    // and no part of the archive is left behind.
    void cancelStopsADownloadUnderWay()
    {
        PrivateTempDir temp;
        const auto archivesLeft = [] {
            QString error;
            return QDir(PrivateTempFolder::base(error)).entryList({"OvriDownload-*"}, QDir::Files);
        };
        OfferedUpdate update;
        update.server.script("GET", "/Ovri.zip", {ScriptedResponse::stalling(5 * 1024 * 1024, 300 * 1024)});
        UpdateOffer offer(update.checker);
        QmlViewHarness harness;
        QVERIFY(harness.show("UpdateBannerOverlay {}", {{"offer", QVariant::fromValue(&offer)}}));
        QTRY_COMPARE(harness.item("updateBanner")->opacity(), 1.0);

        harness.click("updateNowButton");
        QTRY_COMPARE(harness.item("updateBannerStatus")->property("text").toString(), "Downloading Update");
        QTRY_COMPARE(archivesLeft().size(), 1);
        QQuickItem *cancel = harness.item("updateCancelButton");
        QVERIFY(cancel && cancel->isVisible());
        QCOMPARE(cancel->property("text").toString(), "Cancel");
        harness.click(cancel);
        QTRY_COMPARE(harness.item("updateBannerStatus")->property("text").toString(), "Update Available");
        QVERIFY(update.checker.available());
        QVERIFY(harness.item("updateNowButton")->isVisible());
        QCOMPARE(archivesLeft(), QStringList());
    }

    // Over an open dialog the banner is drawn in front of the dialog's card and takes its own clicks.
    void theBannerStaysInFrontOfAnOpenDialog()
    {
        OfferedUpdate update;
        UpdateOffer offer(update.checker);
        QmlViewHarness harness;
        QQuickItem *root = harness.show(R"(Item {
            property alias offer: banner.offer
            DeleteChatDialog { visible: true; chatTitle: "Trip plans" }
            UpdateBannerOverlay { id: banner; anchors.fill: parent; z: 5 }
        })", {{"offer", QVariant::fromValue(&offer)}}, {460, 380});
        QVERIFY(root);
        QTRY_COMPARE(harness.item("updateBanner")->opacity(), 1.0);
        QTRY_VERIFY(harness.item("confirmButton"));
        const QRectF card = sceneRect(popupCardOf(harness.item("confirmButton")));
        const QRectF overlap = sceneRect(harness.item("updateBanner")).intersected(card);
        QVERIFY(!overlap.isEmpty());

        QQuickItem *banner = harness.item("updateBanner");
        const QImage shown = harness.window()->grabWindow();
        banner->setVisible(false);
        const QImage hidden = harness.window()->grabWindow();
        banner->setVisible(true);
        const QRect region = overlap.toAlignedRect();
        QVERIFY(shown.copy(region) != hidden.copy(region));

        harness.click("updateNotNowButton");
        QVERIFY(!update.checker.available());
    }
};
OVRI_TEST(UpdateBannerTest);

#include "tst_updatebanner.moc"

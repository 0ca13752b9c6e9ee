/*
 * Checks the settings of the local API server: the status line, the port field, the copy buttons,
 * the key and the QML page. Most tests use a private store and server, where a change in the store
 * starts or moves the server and the page model reports on both. The last test goes through the
 * QML view, which works on the shared store and server, so it puts these into a known state first
 * and switches the server off at the end.
 */
#include "QmlViewHarness.h"
#include "server/LocalAPIServerFixture.h"
#include "server/LocalAPIServerStore.h"
#include "support/TestMain.h"
#include "views/server/LocalAPIServerSettingsModel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

namespace {

// The page's model over a server and store of a private fixture.
struct SettingsFixture : LocalAPIServerFixture {
    // The order of the members matters: the store is given the base fixture's server, and the page
    // is given both, so each is built after what it uses and destroyed before it.
    LocalAPIServerStore store{*defaults, environment.credentials(), server};
    LocalAPIServerSettingsModel page{store, server};

    // Begins with the server stopped, so that the status line starts at "Off", and with no key
    // required.
    SettingsFixture()
    {
        server.stop();
        requiredKey.reset();
    }
};

} // namespace

class LocalServerSettingsTest : public QObject {
    Q_OBJECT
private slots:
    void statusLine()
    {
        SettingsFixture f;
        QCOMPARE(f.page.statusText(), QString("Off"));
        QVERIFY(!f.page.statusIsHealthy());
        const int port = freeLoopbackPort();
        // The port is chosen before the server is enabled, so that it starts there and not on the
        // default port 1234.
        f.store.setPort(port);
        f.store.setEnabled(true);
        QCOMPARE(f.page.statusText(), QString("Running on 127.0.0.1:%1").arg(port));
        QVERIFY(f.page.statusIsHealthy());
        QCOMPARE(f.page.baseURL(), QString("http://127.0.0.1:%1/v1").arg(port));

        // Port 0 lets the system pick a free port. The squatter keeps it, so the enabled server
        // can't listen there when the store moves to it.
        QTcpServer squatter;
        QVERIFY(squatter.listen(QHostAddress::LocalHost, 0));
        f.store.setPort(squatter.serverPort());
        QCOMPARE(f.page.statusText(), "Couldn't start: " + f.server.lastError());
        QVERIFY(!f.page.statusIsHealthy());
        // A failed start leaves the switch on, so the page shows the error and not "Off".
        QVERIFY(f.page.isEnabled());
    }

    // 0 can stand for a refusal because it is not a valid port itself. The accepted range is 1 to
    // 65535.
    void portRules_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("saved"); // 0: refused
        QTest::newRow("plain") << "8080" << 8080;
        QTest::newRow("plus sign") << "+8080" << 8080;
        QTest::newRow("leading zero") << "08080" << 8080;
        QTest::newRow("lowest") << "1" << 1;
        QTest::newRow("highest") << "65535" << 65535;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("blank before") << " 8080" << 0;
        QTest::newRow("blank after") << "8080 " << 0;
        QTest::newRow("letters") << "80a" << 0;
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("negative") << "-5" << 0;
        QTest::newRow("above the range") << "65536" << 0;
        QTest::newRow("beyond 64 bits") << "99999999999999999999" << 0;
    }
    void portRules()
    {
        QFETCH(QString, typed);
        QFETCH(int, saved);
        SettingsFixture f;
        QSignalSpy portChanges(&f.store, &LocalAPIServerStore::portChanged);
        f.page.setPortText(typed);
        f.page.applyPort();
        // A refused text leaves the default 1234 in the store and sends no signal.
        QCOMPARE(f.store.port(), saved ? saved : 1234);
        QCOMPARE(portChanges.count(), saved ? 1 : 0);
        // An accepted text stays as typed: "08080" remains in the field while the store holds
        // 8080. A refused one gives way to the saved port.
        QCOMPARE(f.page.portText(), saved ? typed : QString("1234"));
    }

    void copyFeedbackMovesAndEndsOnItsOwn()
    {
        SettingsFixture f;
        f.page.copy("url");
        QCOMPARE(QGuiApplication::clipboard()->text(), f.store.baseURL());
        QCOMPARE(f.page.copiedField(), QString("url"));
        f.page.copy("key");
        QCOMPARE(QGuiApplication::clipboard()->text(), f.store.apiKey());
        QCOMPARE(f.page.copiedField(), QString("key")); // moved at once
        QTRY_COMPARE_WITH_TIMEOUT(f.page.copiedField(), QString(), 5000);
        // The masked key must not give away even the last four characters.
        QVERIFY(!f.page.maskedAPIKey().contains(f.store.apiKey().right(4)));
    }

    void regeneratedKeyRefusesTheOldOne()
    {
        SettingsFixture f;
        f.requiredKey.reset();
        // The fixture's server reads the key from this store, as the application's does.
        LocalAPIServer server{LocalAPIServices{[&f] { return std::optional<QString>(f.store.apiKey()); },
                                               f.customProviders, f.preferences, *f.manager, *f.defaults}};
        server.start(freeLoopbackPort());
        const QByteArray oldKey = "Authorization: Bearer " + f.store.apiKey().toUtf8();
        QCOMPARE(exchange(server.listeningPort(), requestBytes("GET", "/v1/models", {}, {oldKey})).status(), 200);
        // The server is not restarted. It gets the key through a function that reads the store, so
        // the new key counts for the next request.
        f.page.regenerateKey();
        // The text "Authorization: Bearer " has 22 characters, so what follows them is the bare
        // old key.
        QVERIFY(f.store.apiKey().toUtf8() != oldKey.mid(22));
        QCOMPARE(exchange(server.listeningPort(), requestBytes("GET", "/v1/models", {}, {oldKey})).status(), 401);
        const QByteArray newKey = "Authorization: Bearer " + f.store.apiKey().toUtf8();
        QCOMPARE(exchange(server.listeningPort(), requestBytes("GET", "/v1/models", {}, {newKey})).status(), 200);
    }

    void pageShowsItsCardsWithTheSwitch()
    {
        LocalAPIServerStore &store = LocalAPIServerStore::shared();
        // Switched off before the port changes, so that the server does not run until the click on
        // the switch.
        store.setEnabled(false);
        store.setPort(freeLoopbackPort());
        QmlViewHarness view;
        QVERIFY(view.show("LocalAPIServerSettingsView {}", {}, {800, 1000}));
        QVERIFY(!view.item("baseURLRow")->isVisible());
        view.click("localServerSwitch");
        QTRY_VERIFY(store.isEnabled());
        QTRY_VERIFY(view.item("baseURLRow")->isVisible());
        QTRY_VERIFY(LocalAPIServer::shared().isRunning());
        QVERIFY(view.item("noRequestsYet")->isVisible());

        view.click("baseURLRowCopy");
        QCOMPARE(QGuiApplication::clipboard()->text(), store.baseURL());

        const int port = freeLoopbackPort();
        QQuickItem *field = view.item("portField");
        field->forceActiveFocus();
        // The field is emptied first, or the typed digits would join the old port. Return then
        // applies the text.
        field->setProperty("text", QString());
        view.type(QString::number(port));
        QTest::keyClick(view.window(), Qt::Key_Return);
        QTRY_COMPARE(store.port(), port);
        QTRY_COMPARE(LocalAPIServer::shared().listeningPort(), port);

        // The answer is not looked at: a request that came in is enough to remove the note that
        // there are none yet.
        exchange(port, requestBytes("GET", "/v1/models"));
        QTRY_VERIFY(!view.item("noRequestsYet")->isVisible());
        store.setEnabled(false);
        QTRY_VERIFY(!view.item("baseURLRow")->isVisible());
    }
};
OVRI_TEST(LocalServerSettingsTest);

#include "tst_localserversettings.moc"

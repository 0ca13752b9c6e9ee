/*
 * Drives the plugins settings view with clicks and keys, over a store of three rows and a scripted
 * HTTP server, and checks that view, store and sent requests agree. For a test function the server
 * comes first, then the store, then the view: the rows carry the server's URL, and the view is
 * handed no store, so the shared one must be set before it loads. Some tests put a connection
 * state straight into the store; others script the server's answers and run an attempt from the
 * click to its result. Effects that arrive through the event loop are awaited with the QTRY
 * macros.
 */
#include "QmlViewHarness.h"
#include "mcp/MCPConnectionStore.h"
#include "support/ScriptedHttpServer.h"
#include "support/TestMain.h"
#include "views/mcp/PluginRowsModel.h"
#include "views/mcp/PluginRowTexts.h"

#include <QTest>

namespace {

using State = MCPConnectionStore::ConnectionState;

// The display name is the id in capitals, so "x" gives "X" in the texts checked below. The token
// account is built from the id, which keeps rows from sharing one.
MCPServerDefinition row(const QString &id, const QUrl &endpoint, MCPAuthMode mode = MCPAuthMode::pastedToken)
{
    MCPServerDefinition server;
    server.id = id;
    server.displayName = id.toUpper();
    server.summary = "Summary of " + id;
    server.endpoint = endpoint;
    server.authMode = mode;
    server.tokenAccount = "plugins-view-test-" + id;
    server.tokenFieldPlaceholder = "Paste a token";
    return server;
}

// The result is pasted in as raw JSON, so it must be valid by itself. JSON-RPC pairs an answer
// with its request by id, so the id has to be that of the request being answered.
QByteArray rpcResult(int id, const char *result)
{
    return QByteArray("{\"jsonrpc\": \"2.0\", \"id\": ") + QByteArray::number(id) + ", \"result\": " + result + "}";
}

} // namespace

class PluginsSettingsTest : public QObject {
    Q_OBJECT
private slots:
    // The rows share one endpoint, so a script for "/mcp" answers whichever row connects. Only
    // gamma signs in; alpha and beta take a pasted token.
    void init()
    {
        m_server = std::make_unique<ScriptedHttpServer>();
        m_store = std::make_unique<MCPConnectionStore>(QList<MCPServerDefinition>{
            row("alpha", m_server->url("/mcp")), row("beta", m_server->url("/mcp")),
            row("gamma", m_server->url("/mcp"), MCPAuthMode::oauth)});
        PluginRowsModel::setSharedStore(m_store.get());
        QVERIFY(m_view.show("PluginsSettingsView {}"));
    }

    // Takes down in the reverse order: an empty item replaces the view and the shared pointer is
    // cleared before the store is destroyed, so neither is left pointing at a dead store.
    void cleanup()
    {
        m_view.show("Item {}");
        PluginRowsModel::setSharedStore(nullptr);
        m_store.reset();
    }

    void rowsOpenAndCloseIndependently()
    {
        // The controls exist while a row is closed and are merely invisible, which is why they can
        // be asked without a null check.
        for (const QString id : {"alpha", "beta", "gamma"})
            QVERIFY(!controls(id)->isVisible());
        clickIn("alpha", "pluginRowHeader_alpha");
        clickIn("beta", "pluginRowHeader_beta");
        QTRY_VERIFY(controls("alpha")->isVisible() && controls("beta")->isVisible());
        // Closing alpha must leave beta open: rows keep their own open state, and opening one does
        // not close another.
        clickIn("alpha", "pluginRowHeader_alpha");
        QTRY_VERIFY(!controls("alpha")->isVisible());
        QVERIFY(controls("beta")->isVisible());

        // A pasted-token row offers its field, a sign-in row its button, never the other.
        clickIn("gamma", "pluginRowHeader_gamma");
        QTRY_VERIFY(visibleIn("gamma", "pluginSignIn"));
        QVERIFY(!visibleIn("gamma", "pluginTokenField"));
        QVERIFY(visibleIn("beta", "pluginTokenField"));
        QVERIFY(!visibleIn("beta", "pluginSignIn"));
    }

    // The states are set directly in the store, without a request. Connected with one tool and
    // connected with none show different marks, and the row is never opened on the way.
    void statusFollowsTheStoreWhileClosed()
    {
        m_store->setConnection("beta", {State::connected(), {MCPTool{"a", {}, {}}}, nullptr});
        QTRY_VERIFY(visibleIn("beta", "pluginConnected"));
        m_store->setConnection("beta", {State::connected(), {}, nullptr});
        QTRY_VERIFY(visibleIn("beta", "pluginConnectedWithoutTools"));
        m_store->setConnection("beta", {State::failed("nope"), {}, nullptr});
        QTRY_VERIFY(visibleIn("beta", "pluginWarning"));
        QVERIFY(!controls("beta")->isVisible());
    }

    void tokenReachesTheStoreTrimmedAndStaysAfterAFailure()
    {
        // One answer for the refused token, then three for the good one: the result of request 1,
        // a bare 202 for the notification, which has no result, and the tool list for request 2.
        m_server->script("POST", "/mcp",
                         {ScriptedResponse::json(401, "{}"),
                          ScriptedResponse::json(200, rpcResult(1, "{\"protocolVersion\": \"2025-06-18\", \"capabilities\": {}}")),
                          ScriptedResponse::json(202, ""),
                          ScriptedResponse::json(200, rpcResult(2, "{\"tools\": [{\"name\": \"a\", \"inputSchema\": {}}]}"))});
        clickIn("alpha", "pluginRowHeader_alpha");
        QQuickItem *field = QmlViewHarness::find(rowItem("alpha"), "pluginTokenField");
        QTRY_VERIFY(field->isVisible());
        QQuickItem *connectButton = QmlViewHarness::find(rowItem("alpha"), "pluginConnect");

        field->forceActiveFocus();
        // Blanks alone count as no token: the button stays disabled, and Return, which would
        // otherwise submit, must not get round that.
        m_view.type("   ");
        QVERIFY(!connectButton->isEnabled());
        QTest::keyClick(m_view.window(), Qt::Key_Return);
        QVERIFY(m_server->requests().isEmpty());

        // Typing goes on after the three blanks, so the field holds "   bad" while the header
        // carries "Bearer bad". The trimming applies to what is sent, and after a failure the
        // field keeps the text as typed.
        m_view.type("bad");
        QVERIFY(connectButton->isEnabled());
        QTest::keyClick(m_view.window(), Qt::Key_Return);
        QTRY_VERIFY(visibleIn("alpha", "pluginFailure"));
        QCOMPARE(QmlViewHarness::find(rowItem("alpha"), "pluginFailure")->property("text").toString(),
                 m_store->state("alpha").failureMessage());
        QCOMPARE(field->property("text").toString(), "   bad");
        QCOMPARE(m_server->requests().last().headers.value("authorization"), "Bearer bad");

        // Submitted with the button this time, where the first attempt used Return. "  good  "
        // goes out as "Bearer good", and success empties the field.
        field->setProperty("text", QString("  good  "));
        clickIn("alpha", "pluginConnect");
        QTRY_VERIFY2(visibleIn("alpha", "pluginToolCount"), qPrintable(m_store->state("alpha").failureMessage()));
        QVERIFY(visibleIn("alpha", "pluginDisconnect"));
        QCOMPARE(m_server->requests().last().headers.value("authorization"), "Bearer good");
        QCOMPARE(field->property("text").toString(), QString());
        QCOMPARE(QmlViewHarness::find(rowItem("alpha"), "pluginToolCount")->property("text").toString(), "1 tool available");

        clickIn("alpha", "pluginDisconnect");
        QTRY_VERIFY(visibleIn("alpha", "pluginTokenField"));
        QCOMPARE(m_store->state("alpha"), State::disconnected());
    }

    // A service that holds its answer: Disconnect shows while the row connects and stops the attempt.
    void disconnectStopsAnAttemptUnderWay()
    {
        ScriptedResponse holding = ScriptedResponse::json(200, rpcResult(1, "{}"));
        // Far longer than the test waits, so the answer cannot arrive and the row stays connecting
        // until Disconnect is clicked.
        holding.headPause = std::chrono::minutes(5);
        m_server->script("POST", "/mcp", {holding});
        clickIn("alpha", "pluginRowHeader_alpha");
        QTRY_VERIFY(visibleIn("alpha", "pluginTokenField"));
        QmlViewHarness::find(rowItem("alpha"), "pluginTokenField")->setProperty("text", QString("token"));
        clickIn("alpha", "pluginConnect");
        QTRY_VERIFY(visibleIn("alpha", "pluginDisconnect"));
        QCOMPARE(m_store->state("alpha"), State::connecting());
        QVERIFY(!visibleIn("alpha", "pluginToolCount"));
        clickIn("alpha", "pluginDisconnect");
        QTRY_VERIFY(visibleIn("alpha", "pluginTokenField"));
        QCOMPARE(m_store->state("alpha"), State::disconnected());
        QTRY_COMPARE(m_server->openConnections(), 0); // the request was ended, not left waiting
    }

    // Sign in and Continue start the store's sign-in; here the service turns out to offer none.
    void signInActionsReachTheStore()
    {
        // Two copies, one for each attempt below. A plain success that names no sign-in details
        // ends both attempts with the same message.
        const ScriptedResponse noSignIn = ScriptedResponse::json(200, rpcResult(1, "{}"));
        m_server->script("POST", "/mcp", {noSignIn, noSignIn});
        const QString noDiscovery =
            "Couldn't find this service's sign-in details: this server didn't advertise an OAuth discovery document.";
        clickIn("gamma", "pluginRowHeader_gamma");
        QTRY_VERIFY(visibleIn("gamma", "pluginSignIn"));
        clickIn("gamma", "pluginSignIn");
        QTRY_VERIFY(visibleIn("gamma", "pluginFailure"));
        QCOMPARE(QmlViewHarness::find(rowItem("gamma"), "pluginFailure")->property("text").toString(), noDiscovery);
        // One request per attempt: 1 here, and 2 after Continue, which shows that Continue really
        // started a second one.
        QCOMPARE(m_server->requests().size(), 1);

        // Put in by hand, since the scripted server never leads to this state. It makes the row
        // ask for a client id.
        m_store->setConnection("gamma", {State::needsManualClientId(), {}, nullptr});
        QTRY_VERIFY(visibleIn("gamma", "pluginClientIdField"));
        QQuickItem *continueButton = QmlViewHarness::find(rowItem("gamma"), "pluginContinue");
        QmlViewHarness::find(rowItem("gamma"), "pluginClientIdField")->forceActiveFocus();
        m_view.type("  ");
        QVERIFY(!continueButton->isEnabled());
        m_view.type("my-client");
        QVERIFY(continueButton->isEnabled());
        QTest::keyClick(m_view.window(), Qt::Key_Return);
        QTRY_COMPARE(m_store->state("gamma"), State::failed(noDiscovery));
        QCOMPARE(m_server->requests().size(), 2);
        // As with the token, a failed attempt leaves the typed text alone, leading blanks
        // included.
        QCOMPARE(QmlViewHarness::find(rowItem("gamma"), "pluginClientIdField")->property("text").toString(), "  my-client");
    }

    // The chevrons stand in one column, whether a row shows a status or none.
    void chevronsLineUpWithAndWithoutAStatus()
    {
        m_store->setConnection("beta", {State::connected(), {MCPTool{"a", {}, {}}}, nullptr});
        QTRY_VERIFY(visibleIn("beta", "pluginConnected"));
        // Qt Quick layouts place their items during polish, so positions measured earlier could be
        // stale.
        QVERIFY(QQuickTest::qWaitForPolish(m_view.window()));
        // The right edge in scene coordinates, because x within a row says nothing about the other
        // rows.
        const auto right = [&](const QString &id) {
            const QQuickItem *chevron = QmlViewHarness::find(rowItem(id), "pluginRowChevron");
            return chevron->mapToScene({chevron->width(), 0}).x();
        };
        QCOMPARE(right("alpha"), right("beta"));
        QCOMPARE(right("gamma"), right("beta"));
    }

    // Works on the texts alone. A token hint replaces the general advice at the end of the
    // warning; it is cleared again before the sign-in case, so that ending depends on the auth
    // mode only.
    void rowTexts()
    {
        QCOMPARE(PluginRowTexts::toolCountLabel(0), "0 tools available");
        QCOMPARE(PluginRowTexts::toolCountLabel(1), "1 tool available");
        QCOMPARE(PluginRowTexts::toolCountLabel(2), "2 tools available");
        MCPServerDefinition server = row("x", {});
        QVERIFY(PluginRowTexts::noToolsWarning(server).endsWith("yet. Try disconnecting and reconnecting with a different token."));
        server.tokenHint = "Use an account token.";
        QVERIFY(PluginRowTexts::noToolsWarning(server).endsWith("yet. Use an account token."));
        QCOMPARE(PluginRowTexts::tokenLinkToolTip(server), "Opens X's dashboard to create one.");
        server.tokenCreationURLIsPrefilled = true;
        QCOMPARE(PluginRowTexts::tokenLinkToolTip(server), "Opens X with the right permissions already selected.");
        server.authMode = MCPAuthMode::oauth;
        server.tokenHint.reset();
        QVERIFY(PluginRowTexts::noToolsWarning(server).endsWith("yet. Try disconnecting and signing in again."));
        QCOMPARE(PluginRowTexts::connectingText(server), "Waiting for sign-in to finish in your browser…");
    }

private:
    QQuickItem *rowItem(const QString &id) const { return m_view.item("pluginRow_" + id); }
    QQuickItem *controls(const QString &id) const { return QmlViewHarness::find(rowItem(id), "pluginControls"); }

    // False both for an item that is not there and for one that is hidden, so a negated check
    // accepts either.
    bool visibleIn(const QString &id, const QString &name) const
    {
        const QQuickItem *found = QmlViewHarness::find(rowItem(id), name);
        return found && found->isVisible();
    }

    // Looks inside the one row, since control names such as "pluginConnect" are the same in all
    // rows.
    void clickIn(const QString &id, const QString &name) { m_view.click(QmlViewHarness::find(rowItem(id), name)); }

    // Members are destroyed from the last to the first: the store goes before the server its rows
    // point to, and the harness goes last.
    QmlViewHarness m_view;
    std::unique_ptr<ScriptedHttpServer> m_server;
    std::unique_ptr<MCPConnectionStore> m_store;
};
OVRI_TEST(PluginsSettingsTest);

#include "tst_pluginssettings.moc"

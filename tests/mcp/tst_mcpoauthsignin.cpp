#include "ConnectionStateText.h"
#include "FollowingBrowser.h"
#include "HeadlessChromium.h"
#include "MCPOAuthPeers.h"
#include "mcp/MCPConnectionStore.h"
#include "mcp/MCPOAuthCredentialStore.h"
#include "platform/SecretServiceCredentialStore.h"
#include "support/FreeLoopbackPort.h"
#include "support/PeerRequirement.h"
#include "support/SecretTool.h"
#include "support/TaskRunner.h"
#include "support/TestMain.h"

#include <QTcpServer>
#include <QTest>
#include <QUrlQuery>

namespace {

using State = MCPConnectionStore::ConnectionState;

MCPServerDefinition oauthRow(const QString &id, const QUrl &endpoint)
{
    MCPServerDefinition row;
    row.id = id;
    row.displayName = id.toUpper();
    row.endpoint = endpoint;
    row.authMode = MCPAuthMode::oauth;
    row.tokenAccount = "mcp-oauth-test-" + id;
    return row;
}

} // namespace

// The whole sign-in against the SDK's authorization router, with tokens in the test session's keyring.
class MCPOAuthSignInTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        MCPOAuth::setRedirectPort(freeLoopbackPort());
        m_peers = std::make_unique<MCPPeerServers>(OVRI_MCP_OAUTH_PEERS_SCRIPT, QStringList{MCPOAuth::redirectURI()});
        m_peers->start();
    }

    void init()
    {
        REQUIRE_PRIVATE_KEYRING();
        SKIP_WITHOUT_MCP_PEERS(*m_peers);
        m_previousCredentials = &CredentialStore::shared();
        CredentialStore::setShared(&m_keyring);
        for (const QString id : {"sdk", "manual", "elsewhere"})
            MCPOAuthCredentialStore::removeRecord("mcp-oauth-test-" + id);
        control().post("/control/reset");
        control().post("/control/reset", {}, manualServer);
    }

    void cleanup()
    {
        if (m_previousCredentials)
            CredentialStore::setShared(m_previousCredentials);
        m_previousCredentials = nullptr;
    }

    void signInThenReconnectSilently()
    {
        const MCPServerDefinition row = oauthRow("sdk", m_peers->url("/mcp"));
        FollowingBrowser browser;
        MCPConnectionStore store({row});
        store.setBrowserOpener(browser.opener());

        TaskRunner::run(store.connectOAuth(row, true, std::nullopt));
        QCOMPARE(store.state(row.id), State::connected());
        QCOMPARE(store.tools(row.id).size(), 4);
        QCOMPARE(browser.opened().size(), 1);
        QCOMPARE(browser.opened().first().host(), "127.0.0.1");
        QTRY_VERIFY(browser.lastPage().contains("You can close this tab and go back to Ovri."));
        QCOMPARE(control().counts().value("registrations").toInt(), 1);
        QCOMPARE(control().counts().value("lastAuthorization").toObject().value("resource").toString(), m_peers->url("/mcp").toString());
        const QString stored = secretToolLookup("mcp_oauth_" + row.tokenAccount);
        QVERIFY2(stored.contains("\"clientId\"") && stored.contains("\"refreshToken\""), qPrintable(stored));
        QTcpServer port;
        QVERIFY(port.listen(QHostAddress::LocalHost, MCPOAuth::redirectPort()));
        port.close();

        // The next launch: no browser, no registration.
        FollowingBrowser untouched;
        MCPConnectionStore launched({row});
        launched.setBrowserOpener(untouched.opener());
        TaskRunner::run(launched.reconnectAllAtLaunch());
        QCOMPARE(launched.state(row.id), State::connected());
        QVERIFY(untouched.opened().isEmpty());
        QCOMPARE(control().counts().value("registrations").toInt(), 1);
    }

    void signInThroughChromium()
    {
        if (HeadlessChromium::program().isEmpty())
            SKIP_OR_FAIL_WITHOUT_PEER("chromium is not installed: run scripts/setup");
        const MCPServerDefinition row = oauthRow("sdk", m_peers->url("/mcp"));
        HeadlessChromium browser;
        MCPConnectionStore store({row});
        store.setBrowserOpener(browser.opener());
        TaskRunner::run(store.connectOAuth(row, true, std::nullopt), std::chrono::minutes(3));
        QCOMPARE(store.state(row.id), State::connected());
        QVERIFY(MCPOAuthCredentialStore::record(row.tokenAccount).has_value());
    }

    void expiringTokensAreRefreshed()
    {
        const MCPServerDefinition row = oauthRow("sdk", m_peers->url("/mcp"));
        FollowingBrowser browser;
        MCPConnectionStore store({row});
        store.setBrowserOpener(browser.opener());
        control().post("/control/behaviour", {{"expiresIn", 30}}); // within the minute of reuse margin
        TaskRunner::run(store.connectOAuth(row, true, std::nullopt));
        QCOMPARE(store.state(row.id), State::connected());
        const auto signedIn = MCPOAuthCredentialStore::record(row.tokenAccount);
        QVERIFY(signedIn);

        // Silent: refreshed, and the answer without a refresh token is stored as it came.
        control().post("/control/behaviour", {{"expiresIn", 30}, {"omitRefreshToken", true}});
        TaskRunner::run(store.connectOAuth(row, false, std::nullopt));
        QCOMPARE(store.state(row.id), State::connected());
        QCOMPARE(control().counts().value("refreshes").toInt(), 1);
        const auto refreshed = MCPOAuthCredentialStore::record(row.tokenAccount);
        QCOMPARE(refreshed->credentials, signedIn->credentials);
        QVERIFY(refreshed->tokens.accessToken != signedIn->tokens.accessToken);
        QCOMPARE(refreshed->tokens.refreshToken, std::nullopt);

        // Expired with nothing to refresh with: a silent run leaves the service disconnected.
        TaskRunner::run(store.connectOAuth(row, false, std::nullopt));
        QCOMPARE(store.state(row.id), State::disconnected());
        QCOMPARE(browser.opened().size(), 1);
    }

    // A refused refresh, or a stored token the service turns away, sends an interactive run to the browser
    // with the client it already has; a silent run only says what failed.
    void refusedTokensSignInAgainWithTheStoredClient()
    {
        const MCPServerDefinition row = oauthRow("sdk", m_peers->url("/mcp"));
        FollowingBrowser browser;
        MCPConnectionStore store({row});
        store.setBrowserOpener(browser.opener());
        control().post("/control/behaviour", {{"expiresIn", 30}, {"refuseRefresh", true}});
        TaskRunner::run(store.connectOAuth(row, true, std::nullopt));
        const auto first = MCPOAuthCredentialStore::record(row.tokenAccount);

        TaskRunner::run(store.connectOAuth(row, false, std::nullopt));
        QVERIFY(store.state(row.id).failureMessage().startsWith(
            "Sign-in succeeded but exchanging the code for a token failed: "));
        QCOMPARE(MCPOAuthCredentialStore::record(row.tokenAccount), first);

        TaskRunner::run(store.connectOAuth(row, true, std::nullopt));
        QCOMPARE(store.state(row.id), State::connected());
        QCOMPARE(browser.opened().size(), 2);
        QCOMPARE(QUrlQuery(browser.opened().last()).queryItemValue("client_id"), first->credentials.clientId);

        control().post("/control/behaviour", {{"expiresIn", 3600}});
        TaskRunner::run(store.connectOAuth(row, true, std::nullopt));
        control().post("/control/revoke");
        TaskRunner::run(store.connectOAuth(row, true, std::nullopt));
        QCOMPARE(store.state(row.id), State::connected());
        QCOMPARE(browser.opened().size(), 3);
        QCOMPARE(control().counts().value("registrations").toInt(), 1);
    }

    void typedClientIdForServicesWithoutRegistration()
    {
        const MCPServerDefinition row = oauthRow("manual", m_peers->url("/mcp", manualServer));
        FollowingBrowser browser;
        MCPConnectionStore store({row});
        store.setBrowserOpener(browser.opener());

        TaskRunner::run(store.connectOAuth(row, false, std::nullopt));
        QCOMPARE(store.state(row.id), State::disconnected());
        TaskRunner::run(store.connectOAuth(row, true, std::nullopt));
        QCOMPARE(store.state(row.id), State::needsManualClientId());
        TaskRunner::run(store.connectOAuth(row, true, QString(" \n ")));
        QCOMPARE(store.state(row.id), State::needsManualClientId());
        QVERIFY(browser.opened().isEmpty());

        TaskRunner::run(store.connectOAuth(row, true, QString("  typed-client\n")));
        QCOMPARE(store.state(row.id), State::connected());
        QCOMPARE(MCPOAuthCredentialStore::record(row.tokenAccount)->credentials,
                 (MCPOAuth::ClientCredentials{"typed-client", std::nullopt}));
    }

    void failuresShowTheirTexts()
    {
        const MCPServerDefinition row = oauthRow("sdk", m_peers->url("/mcp"));
        FollowingBrowser browser;
        MCPConnectionStore store({row});
        store.setBrowserOpener(browser.opener());

        control().post("/control/behaviour", {{"denyWith", "The user said no"}});
        TaskRunner::run(store.connectOAuth(row, true, std::nullopt));
        QCOMPARE(store.state(row.id), State::failed("Sign-in was cancelled or denied: The user said no"));
        QCOMPARE(MCPOAuthCredentialStore::record(row.tokenAccount), std::nullopt);

        // Discovery runs first, also with valid tokens stored.
        const MCPServerDefinition elsewhere = oauthRow("elsewhere", m_peers->url("/mcp", mockServer));
        MCPOAuthCredentialStore::save({"c", std::nullopt}, {"a", std::nullopt, std::nullopt}, elsewhere.tokenAccount);
        TaskRunner::run(store.connectOAuth(elsewhere, false, std::nullopt));
        QCOMPARE(store.state(elsewhere.id), State::failed("Couldn't find this service's sign-in details: this server "
                                                          "didn't advertise an OAuth discovery document."));

        // The redirect port is taken: said at once, nothing opened.
        QTcpServer holder;
        QVERIFY(holder.listen(QHostAddress::LocalHost, MCPOAuth::redirectPort()));
        control().post("/control/reset");
        TaskRunner::run(store.connectOAuth(row, true, std::nullopt));
        QVERIFY(store.state(row.id).failureMessage().startsWith(QString::fromUtf8("Couldn't connect — The port for the browser's sign-in")));
        QCOMPARE(browser.opened().size(), 1);
    }

private:
    MCPOAuthPeerControl control() { return MCPOAuthPeerControl(*m_peers); }

    std::unique_ptr<MCPPeerServers> m_peers;
    SecretServiceCredentialStore m_keyring;
    CredentialStore *m_previousCredentials = nullptr;
};

OVRI_TEST(MCPOAuthSignInTest);

#include "tst_mcpoauthsignin.moc"

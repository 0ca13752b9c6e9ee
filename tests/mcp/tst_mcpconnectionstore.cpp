/*
 * Drives MCPConnectionStore end to end against local peer servers and reads back what ends up in
 * the Secret Service. The peers are started once, and init() points the shared credential store at
 * the suite's keyring and clears the token accounts before a test seeds its own. A test then
 * builds a store from loopback rows, runs its coroutines through TaskRunner or the event loop, and
 * compares state, tools and stored token. cleanup() puts the earlier credential store back, so the
 * swap lasts for one test.
 */
#include "ConnectionStateText.h"
#include "MCPPeerServers.h"
#include "core/APIKeyStore.h"
#include "mcp/MCPConnectionStore.h"
#include "mcp/MCPError.h"
#include "mcp/MCPOAuthCredentialStore.h"
#include "platform/SecretServiceCredentialStore.h"
#include "support/ScriptedHttpServer.h"
#include "support/SecretTool.h"
#include "support/TaskRunner.h"
#include "support/TestMain.h"

#include <QSignalSpy>
#include <QTest>

namespace {

using State = MCPConnectionStore::ConnectionState;

// The wording MCPError gives HTTP 401, so a test that compares with it also proves the failure was
// a refused token and not a transport error.
const QString tokenText = QString::fromUtf8("That token doesn't look valid — check it has the right scopes and try again.");

// Builds a row whose other fields follow from the id: "spare" gets the display name "SPARE" and
// the account "mcp-token-test-spare". A new id that stores a token also belongs in the list in
// init(), or its token survives into the next test.
MCPServerDefinition loopbackRow(const QString &id, const QUrl &endpoint)
{
    MCPServerDefinition row;
    row.id = id;
    row.displayName = id.toUpper();
    row.endpoint = endpoint;
    row.tokenAccount = "mcp-token-test-" + id;
    return row;
}

} // namespace

class MCPConnectionStoreTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_peers.start();
    }

    // Tokens go to the Secret Service of the test session, as they do in the application.
    void init()
    {
        // Both checks come before the swap and the writes below, so nothing is changed when the
        // test cannot run.
        REQUIRE_PRIVATE_KEYRING();
        SKIP_WITHOUT_MCP_PEERS(m_peers);
        // The old store has to be remembered before setShared() replaces it, because cleanup() has
        // no other way to find it.
        m_previousCredentials = &CredentialStore::shared();
        CredentialStore::setShared(&m_keyring);
        for (const QString id : {"bearer", "json", "events", "spare"})
            APIKeyStore::saveAPIKey(QString(), "mcp-token-test-" + id);
    }

    void cleanup()
    {
        // The pointer is still null when init() left before the swap, and then there is nothing to
        // put back.
        if (m_previousCredentials)
            CredentialStore::setShared(m_previousCredentials);
        m_previousCredentials = nullptr;
    }

    void pastedTokenIsStoredOnlyOnceItConnects()
    {
        const MCPServerDefinition row = loopbackRow("bearer", m_peers.url("/bearer"));
        MCPConnectionStore store({row});
        // Seeding an older token lets the checks below tell "left alone" from "overwritten" and
        // from "removed".
        APIKeyStore::saveAPIKey("earlier-token", row.tokenAccount);

        // A token of white space alone starts no attempt: the state stays disconnected instead of
        // turning to failed.
        TaskRunner::run(store.connect(row, QString(" \n\t ")));
        QCOMPARE(store.state(row.id), State::disconnected());

        TaskRunner::run(store.connect(row, QString("wrong-token")));
        QCOMPARE(store.state(row.id), State::failed(tokenText));
        QVERIFY(store.tools(row.id).isEmpty());
        // The refused token must not replace the one stored before the attempt.
        QCOMPARE(APIKeyStore::loadAPIKey(row.tokenAccount), "earlier-token");

        // The padding is trimmed before use, so "  good-token\n" is stored as "good-token".
        TaskRunner::run(store.connect(row, QString("  good-token\n")));
        QCOMPARE(store.state(row.id), State::connected());
        QCOMPARE(store.tools(row.id).size(), 4);
        // Looks the token up by a way other than APIKeyStore, which shows that it reached the
        // keyring under the row's account name.
        QCOMPARE(secretToolLookup(row.tokenAccount), "good-token");
        QCOMPARE(TaskRunner::run(store.callTool(row.id, "echo", {{"text", "x"}}, {})).textSummary(), "echo: x");

        // A reconnect that fails takes the working client with it.
        TaskRunner::run(store.establishConnection(row, *row.endpoint, "wrong-token"));
        // establishConnection() is handed the endpoint and token directly; its failure replaces
        // the connected state that the earlier connect() left.
        QCOMPARE(store.state(row.id), State::failed(tokenText));
        QVERIFY_THROWS_EXCEPTION(MCPError, TaskRunner::run(store.callTool(row.id, "echo", {}, {})));
        // Only the connection is lost. The stored token stays, because the failed attempt used a
        // token that was never saved.
        QCOMPARE(APIKeyStore::loadAPIKey(row.tokenAccount), "good-token");
    }

    void transportFailuresAreWordedAsConnectionFailures()
    {
        // Port 1 on loopback is expected to have no listener, so the attempt ends before an HTTP
        // status exists and cannot get the 401 wording.
        const MCPServerDefinition row = loopbackRow("spare", QUrl("http://127.0.0.1:1/mcp"));
        MCPConnectionStore store({row});
        TaskRunner::run(store.connect(row, QString("token")));
        QVERIFY2(store.state(row.id).failureMessage().startsWith(QString::fromUtf8("Couldn't connect — ")),
                 qPrintable(store.state(row.id).failureMessage()));
        QCOMPARE(APIKeyStore::loadAPIKey(row.tokenAccount), std::nullopt);
    }

    void disconnectDuringAnAttemptForgetsTheToken()
    {
        const MCPServerDefinition row = loopbackRow("bearer", m_peers.url("/bearer"));
        MCPConnectionStore store({row});
        // The task starts running at the call and returns at its first suspension, so the state is
        // already connecting although nothing has awaited it yet.
        auto attempt = store.connect(row, QString("good-token"));
        QCOMPARE(store.state(row.id), State::connecting());
        // Disconnecting comes while the attempt is still pending. The attempt is then run to its
        // end to show that its late result neither marks the service connected nor saves the
        // token.
        store.disconnect(row);
        TaskRunner::run(std::move(attempt));
        QCOMPARE(store.state(row.id), State::disconnected());
        QCOMPARE(APIKeyStore::loadAPIKey(row.tokenAccount), std::nullopt);

        // Disconnecting forgets a stored token even of a service that never connected.
        APIKeyStore::saveAPIKey("stale-token", row.tokenAccount);
        store.disconnect(row);
        QCOMPARE(APIKeyStore::loadAPIKey(row.tokenAccount), std::nullopt);
    }

    void launchReconnectsStoredServicesInOrderWithoutWaiting()
    {
        // The middle row gets no token below, so launch has to pass over it even though its
        // endpoint would answer.
        const QList<MCPServerDefinition> rows{loopbackRow("json", m_peers.url("/json")),
                                              loopbackRow("spare", m_peers.url("/json")),
                                              loopbackRow("events", m_peers.url("/events"))};
        APIKeyStore::saveAPIKey("good-token", rows[0].tokenAccount);
        APIKeyStore::saveAPIKey("good-token", rows[2].tokenAccount);
        MCPConnectionStore store(rows);
        QStringList attempts;
        // Notes each service the first time it is seen connecting, which gives the order of the
        // attempts. The signal can arrive again during the same attempt, hence the contains()
        // check.
        QObject::connect(&store, &MCPConnectionStore::connectionsChanged, [&] {
            for (const auto &row : rows) {
                if (store.state(row.id) == State::connecting() && !attempts.contains(row.id))
                    attempts << row.id;
            }
            // Attempts run one after the other, so the two services must not be connecting at the
            // same moment.
            QVERIFY(!(store.state("json") == State::connecting() && store.state("events") == State::connecting()));
        });

        auto launch = store.reconnectAllAtLaunch();
        // The caller goes on while the services connect.
        QCOMPARE(store.state("events"), State::disconnected());
        // Spins the event loop until the last service is up; the launch coroutine makes its
        // progress here.
        QTRY_COMPARE_WITH_TIMEOUT(store.state("events"), State::connected(), 30000);
        QCOMPARE(store.state("json"), State::connected());
        QCOMPARE(store.state("spare"), State::disconnected());
        QCOMPARE(attempts, QStringList({"json", "events"}));
        // The connected rows come back in the order the store was given them, without the skipped
        // one.
        QCOMPARE(store.connectedServers(), (QList<MCPServerDefinition>{rows[0], rows[2]}));
    }

    // At launch as on the plugins page: a service whose tool list never ends fails with its limit's text, and
    // one that keeps its answer coming is stopped at once by Disconnect.
    void launchWorkEndsAtItsLimitsOrWhenStopped()
    {
        const QList<MCPServerDefinition> rows{loopbackRow("json", m_peers.url("/fat-pages")),
                                              loopbackRow("events", m_peers.url("/keep-alive"))};
        for (const MCPServerDefinition &row : rows)
            APIKeyStore::saveAPIKey("good-token", row.tokenAccount);
        MCPConnectionStore store(rows);
        MCPLimits limits;
        // 4 * 1024 * 1024 is 4194304 bytes, which the failure text below words as "4 MB"; the two
        // have to change together.
        limits.maxToolListBytes = 4 * 1024 * 1024;
        // The limits must be set before the launch begins, since the first service is meant to run
        // into them.
        store.setClientLimits(limits);

        auto launch = store.reconnectAllAtLaunch();
        // The second service starts only after the first has ended, so once it is connecting the
        // first one's failure can be checked without waiting.
        QTRY_COMPARE_WITH_TIMEOUT(store.state("events"), State::connecting(), 30000);
        QCOMPARE(store.state("json"),
                 State::failed("The service's tool list was larger than 4 MB, so it was not read to its end."));
        store.disconnect(rows[1]);
        // The launch's default two minutes would outlast the runner's limit: only the stop ends it.
        TaskRunner::run(std::move(launch), std::chrono::seconds(20));
        // A stop by the user ends as disconnected, not as a failure with a message.
        QCOMPARE(store.state("events"), State::disconnected());
    }

    // A sign-in record that does not decode is neither used nor replaced at launch, and no request goes out.
    void unreadableSignInIsLeftAloneAtLaunch()
    {
        ScriptedHttpServer service;
        MCPServerDefinition row = loopbackRow("spare", service.url("/mcp"));
        // In this mode launch looks for a stored sign-in record instead of a pasted token.
        row.authMode = MCPAuthMode::oauth;
        const QString account = MCPOAuthCredentialStore::storageAccount(row.tokenAccount);
        // Valid JSON, but the credentials carry no clientId, so the record does not decode.
        const QString unreadable = R"({"credentials": {}, "tokens": {"accessToken": "t"}})";
        m_keyring.write(account, unreadable);
        MCPConnectionStore store({row});
        // The expected warning has to be announced before the launch that logs it, and the test
        // fails if it does not come. SPARE is the row's display name.
        QTest::ignoreMessage(QtWarningMsg,
                             "The stored sign-in of SPARE could not be read; it stays disconnected until it is signed in again.");
        TaskRunner::run(store.reconnectAllAtLaunch());
        // The server is real and reachable, so an empty request list shows that launch gave up
        // before using the network.
        QVERIFY(service.requests().isEmpty());
        QCOMPARE(store.state(row.id), State::disconnected());
        QCOMPARE(m_keyring.read(account).value_or(QString()), unreadable);
        // init() clears the plain token accounts but not this derived one, so the test removes its
        // own record.
        m_keyring.remove(account);
    }

private:
    // One set of peers serves the whole suite; init() checks before each test that they can be
    // used.
    MCPPeerServers m_peers;
    SecretServiceCredentialStore m_keyring;
    // Set only between init() and cleanup(); null means the shared store is not replaced.
    CredentialStore *m_previousCredentials = nullptr;
};
OVRI_TEST(MCPConnectionStoreTest);

#include "tst_mcpconnectionstore.moc"

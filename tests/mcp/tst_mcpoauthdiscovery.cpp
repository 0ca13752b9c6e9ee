/*
 * Runs OAuth discovery, client registration and token requests against local authorization
 * servers. Discovery is tried on a complete router, on variants that must be accepted, on variants
 * that each break one rule, and on services without usable discovery. The token tests first tell
 * the mock server what to answer and then send a request, so that call order matters. Failures are
 * checked by their text, because that text carries the reason for the refusal.
 */
#include "MCPOAuthPeers.h"
#include "mcp/MCPOAuth.h"
#include "support/TaskRunner.h"
#include "support/TestMain.h"

#include <QTest>
#include <QUrlQuery>

// Discovery against the SDK's authorization router, and documents that break one sign-in rule each.
class MCPOAuthDiscoveryTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { m_peers.start(); }
    // Runs before each test and each data row, so all of them are skipped when the peers are not
    // available.
    void init() { SKIP_WITHOUT_MCP_PEERS(m_peers); }

    void discoversTheSdkRouter()
    {
        // Only the service's own address is given; the other endpoints have to be found from its
        // metadata.
        const MCPOAuth::ServerMetadata metadata = TaskRunner::run(MCPOAuth::discover(m_peers.url("/mcp")));
        QCOMPARE(metadata.authorizationEndpoint, m_peers.url("/authorize"));
        QCOMPARE(metadata.tokenEndpoint, m_peers.url("/token"));
        QCOMPARE(metadata.registrationEndpoint, m_peers.url("/register"));
        QCOMPARE(metadata.resource, m_peers.url("/mcp").toString());

        // Registration takes its endpoint from the metadata just discovered. The redirect address
        // is the same one the peers are given at start.
        const MCPOAuth::ClientCredentials client =
            TaskRunner::run(MCPOAuth::registerClient(metadata, "http://127.0.0.1:51847/callback"));
        QVERIFY(!client.clientId.isEmpty());
        QCOMPARE(client.clientSecret, std::nullopt); // a public client
    }

    void acceptedVariants()
    {
        // The variant's name is a path segment, so each variant is a service address of its own on
        // the same server.
        const auto discovered = [this](const QString &name) {
            return TaskRunner::run(MCPOAuth::discover(m_peers.url("/variants/" + name + "/mcp")));
        };
        // When the metadata names no resource, the address that was asked for stands in for it.
        QCOMPARE(discovered("no-resource").resource, m_peers.url("/variants/no-resource/mcp").toString());
        // A resource that covers the whole origin is accepted, and the result keeps that wider
        // value instead of the service's address.
        QCOMPARE(discovered("resource-is-origin").resource, m_peers.url("/").toString());
        // Registration is optional: its absence leaves the field empty and does not fail
        // discovery.
        QCOMPARE(discovered("good").registrationEndpoint, std::nullopt);
        // The sign-in endpoint has a query of its own here. It must survive next to the added
        // parameters, with client_id present exactly once.
        const QUrl withQuery = MCPOAuth::authorizationAddress(discovered("good-with-query"), {"mine", std::nullopt},
                                                              MCPOAuth::generatePKCE(), "s");
        QCOMPARE(QUrlQuery(withQuery).queryItemValue("tenant"), "blue");
        QCOMPARE(QUrlQuery(withQuery).allQueryItemValues("client_id"), QStringList{"mine"});
    }

    void refusedVariants_data()
    {
        // The name selects the variant's path, and the detail is what follows the common opening
        // of the error text.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("detail");
        // The peers' address is taken at run time, so the expected text has to be built from it.
        const QString base = m_peers.url("").toString();
        // The peers themselves use plain http on loopback and are accepted, so the rule refuses
        // http only for other hosts.
        QTest::newRow("metadata over http elsewhere") << "http-metadata" << "http://metadata.example.test/prm is not an https address.";
        QTest::newRow("issuer over http elsewhere") << "http-issuer" << "http://auth.example.test/ is not an https address.";
        // The metadata names a sibling address on the same server, which shows that sharing the
        // host is not enough.
        QTest::newRow("resource of another address") << "wrong-resource"
                                                     << "the service's metadata is for another address (" + base + "/variants/another/mcp).";
        QTest::newRow("another issuer") << "wrong-issuer" << "the authorization server's metadata names another issuer.";
        QTest::newRow("token endpoint over http") << "http-token-endpoint" << "http://auth.example.test/token is not an https address.";
        QTest::newRow("sign-in address over http")
            << "http-authorization-endpoint" << "http://auth.example.test/authorize is not an https address.";
        // A file address counts as no endpoint at all, so its text differs from that of the custom
        // scheme below, which is reported as not https.
        QTest::newRow("file sign-in address") << "file-authorization-endpoint"
                                              << "the authorization server's metadata was missing required endpoints.";
        QTest::newRow("custom-scheme sign-in address") << "custom-scheme-authorization-endpoint"
                                                       << "ovri-test://authorize is not an https address.";
        QTest::newRow("registration over http")
            << "http-registration-endpoint" << "http://auth.example.test/register is not an https address.";
    }

    void refusedVariants()
    {
        QFETCH(QString, name);
        QFETCH(QString, detail);
        try {
            TaskRunner::run(MCPOAuth::discover(m_peers.url("/variants/" + name + "/mcp")));
            QFAIL("discovery succeeded");
        } catch (const MCPOAuth::OAuthError &error) {
            // The whole text is compared, so a variant that is refused for some other reason fails
            // the test.
            QCOMPARE(error.text(), "Couldn't find this service's sign-in details: " + detail);
        }
    }

    void servicesWithoutDiscovery()
    {
        // oauth2-mock-server answers the probe with 404: no discovery document.
        for (const QUrl &endpoint : {m_peers.url("/mcp", mockServer), QUrl("http://sign-in.example.test/mcp")}) {
            // The try block is inside the loop so that the first expected error does not keep the
            // second address from being tested.
            try {
                TaskRunner::run(MCPOAuth::discover(endpoint));
                QFAIL("discovery succeeded");
            } catch (const MCPOAuth::OAuthError &error) {
                // The two addresses fail for different reasons, so only the common opening is
                // compared.
                QVERIFY2(error.text().startsWith("Couldn't find this service's sign-in details: "), qPrintable(error.text()));
            }
        }
    }

    // Token answers of an independent authorization server.
    void tokenAnswers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("refreshToken");
        QTest::addColumn<int>("expiresIn"); // -1: no expiry
        QTest::addColumn<QString>("error");
        // An empty error column means the request should succeed; the refresh token and expiry are
        // then compared as well.
        QTest::newRow("whole") << 200 << QByteArray(R"({"access_token":"a","refresh_token":"r","expires_in":3600})") << "r" << 3600 << "";
        // Fractions of a second are cut off: 90.5 counts as 90.
        QTest::newRow("fractional expiry") << 200 << QByteArray(R"({"access_token":"a","expires_in":90.5})") << "" << 90 << "";
        // An expiry given as text is ignored, not converted. The token is still accepted, only
        // without an expiry.
        QTest::newRow("expiry as text") << 200 << QByteArray(R"({"access_token":"a","expires_in":"3600"})") << "" << -1 << "";
        // The server's answer is quoted in full after the fixed opening.
        QTest::newRow("refused") << 400 << QByteArray(R"({"error":"invalid_grant"})") << "" << -1
                                 << R"(Sign-in succeeded but exchanging the code for a token failed: {"error":"invalid_grant"})";
        // Status 200 is not enough: without an access token the answer counts as a failed
        // exchange.
        QTest::newRow("no access token") << 200 << QByteArray(R"({"token_type":"bearer"})") << "" << -1
                                         << R"(Sign-in succeeded but exchanging the code for a token failed: {"token_type":"bearer"})";
    }

    void tokenAnswers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, refreshToken);
        QFETCH(int, expiresIn);
        QFETCH(QString, error);
        // Sets the answer before the request is sent; the mock server gives it whatever the form
        // contains.
        MCPOAuthPeerControl(m_peers).post("/control/mock-answer", {{"status", status}, {"body", QJsonDocument::fromJson(body).object()}});
        // Taken before the request so that it is a lower bound for the moment at which the answer
        // is read.
        const QDateTime before = QDateTime::currentDateTimeUtc();
        try {
            const MCPOAuth::Tokens tokens = TaskRunner::run(MCPOAuth::tokenRequest(
                m_peers.url("/token", mockServer), "https://mcp.example.test/mcp",
                {{"grant_type", "refresh_token"}, {"refresh_token", "r 1&2"}, {"client_id", "ovri"}}));
            // A row that expects an error fails here if the request succeeds after all.
            QCOMPARE(error, QString());
            QCOMPARE(tokens.accessToken, "a");
            // An absent refresh token is compared as an empty string, which is how the rows write
            // it.
            QCOMPARE(tokens.refreshToken.value_or(QString()), refreshToken);
            QCOMPARE(tokens.expiresAt.has_value(), expiresIn >= 0);
            if (tokens.expiresAt) {
                // The exact moment of reading is unknown, so the expiry is held between two
                // bounds. For 90 it must lie from 90 seconds after the start to 91 seconds after
                // now.
                QVERIFY(*tokens.expiresAt >= before.addSecs(expiresIn));
                QVERIFY(*tokens.expiresAt <= QDateTime::currentDateTimeUtc().addSecs(expiresIn + 1));
            }
        } catch (const MCPOAuth::OAuthError &thrown) {
            // A row that expects success has an empty error, so an unexpected exception fails here
            // and shows its text.
            QCOMPARE(thrown.text(), error);
        }
    }

private:
    // The script and its argument choose the OAuth peers instead of the default ones.
    MCPPeerServers m_peers{OVRI_MCP_OAUTH_PEERS_SCRIPT, {"http://127.0.0.1:51847/callback"}};
};

OVRI_TEST(MCPOAuthDiscoveryTest);

#include "tst_mcpoauthdiscovery.moc"

/*
 * Checks the building blocks of a sign-in without a network: generated secrets, form bodies and
 * addresses, the reading of token answers, and the stored record. Most are functions compared with
 * fixed or independently computed values. The record tests encode and decode a sign-in, then
 * follow it through an in-memory credential store and the settings, from which an older copy is
 * moved or removed on first read. Keys in both places are "mcp_oauth_" followed by the account
 * name.
 */
#include "mcp/MCPOAuth.h"
#include "mcp/MCPOAuthAnswers.h"
#include "mcp/MCPOAuthCredentialStore.h"
#include "support/TestEnvironment.h"
#include "support/TestMain.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTest>
#include <QTimeZone>
#include <QUrlQuery>

namespace {

using Record = MCPOAuthCredentialStore::Record;

// Only the sign-in endpoint varies between uses; the token endpoint and the resource are fixed,
// and there is no registration endpoint.
MCPOAuth::ServerMetadata metadataWithAuthorization(const QString &authorizationEndpoint)
{
    return {QUrl(authorizationEndpoint), QUrl("https://auth.example.test/token"), std::nullopt,
            "https://mcp.example.test/mcp"};
}

} // namespace

// The one-time secrets, the addresses and forms of a sign-in, and the stored record.
class MCPOAuthPiecesTest : public QObject {
    Q_OBJECT
private slots:
    void pkceAndStateAreUrlSafeAndOfTheirLength()
    {
        // Anchored at both ends, so a single '+', '/' or '=' anywhere in the value makes it fail.
        const QRegularExpression urlSafe("^[A-Za-z0-9_-]+$");
        const MCPOAuth::PKCE first = MCPOAuth::generatePKCE();
        const MCPOAuth::PKCE second = MCPOAuth::generatePKCE();
        // 32 bytes make 44 base64 characters with one '=' at the end, so 43 remain without
        // padding. The challenge has the same length because a SHA-256 digest is 32 bytes too.
        QCOMPARE(first.verifier.size(), 43);
        QCOMPARE(first.challenge.size(), 43);
        QVERIFY(urlSafe.match(first.verifier).hasMatch());
        QVERIFY(urlSafe.match(first.challenge).hasMatch());
        QVERIFY(first.verifier != second.verifier);
        // The digest is taken over the verifier's text as it is sent, not over the bytes it was
        // made from.
        const QByteArray digest = QCryptographicHash::hash(first.verifier.toLatin1(), QCryptographicHash::Sha256);
        // The URL-safe form is built by hand here, so the challenge is checked independently of
        // base64Url().
        QCOMPARE(first.challenge, QString::fromLatin1(digest.toBase64()).replace('+', '-').replace('/', '_').remove('='));
        // The example pair of RFC 7636, appendix B.
        QCOMPARE(MCPOAuth::base64Url(QCryptographicHash::hash("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk",
                                                              QCryptographicHash::Sha256)),
                 "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
        const QString state = MCPOAuth::generateState();
        // 16 bytes make 24 base64 characters including two '=', which leaves 22.
        QCOMPARE(state.size(), 22);
        QVERIFY(urlSafe.match(state).hasMatch());
    }

    void formValuesArePercentEncoded()
    {
        // A space becomes %20 and not '+', a real '+' becomes %2B, and "ü" is encoded as its two
        // UTF-8 bytes. The marks "-._~" are unreserved and stay as they are.
        QCOMPARE(MCPOAuth::formBody({{"code", "a b&c=d+e/ü-._~"}}), "code=a%20b%26c%3Dd%2Be%2F%C3%BC-._~");
        // Compared as a set because the order of the pairs is not promised. The list needs a name
        // so that begin() and end() belong to the same object.
        const QList<QByteArray> pairs = MCPOAuth::formBody({{"a", "1"}, {"b", "2"}}).split('&');
        QCOMPARE(QSet<QByteArray>(pairs.begin(), pairs.end()), (QSet<QByteArray>{"a=1", "b=2"}));
    }

    void authorizationAddressKeepsTheEndpointsQuery()
    {
        // The port is shared state that goes into redirect_uri, so it is set before the address is
        // built.
        MCPOAuth::setRedirectPort(51847);
        // The endpoint brings a tenant, which must be kept, and an old client_id, which must give
        // way to the real one.
        const QUrl address = MCPOAuth::authorizationAddress(
            metadataWithAuthorization("https://auth.example.test/authorize?tenant=blue%20sky&client_id=stale"),
            {"client 1", std::nullopt}, {"verifier", "challenge"}, "st&te");
        QCOMPARE(address.scheme(), "https");
        QCOMPARE(address.path(), "/authorize");
        const QUrlQuery query(address);
        QCOMPARE(query.queryItemValue("tenant", QUrl::FullyDecoded), "blue sky");
        // Asking for all values shows that "stale" was replaced and not merely followed by a
        // second client_id.
        QCOMPARE(query.allQueryItemValues("client_id", QUrl::FullyDecoded), QStringList{"client 1"});
        QCOMPARE(query.queryItemValue("response_type"), "code");
        QCOMPARE(query.queryItemValue("redirect_uri", QUrl::FullyDecoded), "http://127.0.0.1:51847/callback");
        // The address carries the challenge only; the verifier is held back for the token request.
        QCOMPARE(query.queryItemValue("code_challenge"), "challenge");
        QCOMPARE(query.queryItemValue("code_challenge_method"), "S256");
        // Had the '&' not been encoded, the state would read "st" and a stray parameter "te" would
        // follow.
        QCOMPARE(query.queryItemValue("state", QUrl::FullyDecoded), "st&te");
        QCOMPARE(query.queryItemValue("resource", QUrl::FullyDecoded), "https://mcp.example.test/mcp");
        // No scope is asked for, so the parameter is left out altogether.
        QVERIFY(!query.hasQueryItem("scope"));
    }

    void wellKnownMetadataAddress_data()
    {
        QTest::addColumn<QString>("issuer");
        QTest::addColumn<QString>("metadata");
        QTest::newRow("no path") << "https://auth.example.test" << "https://auth.example.test/.well-known/oauth-authorization-server";
        // The well-known part goes between the host and the issuer's path, not after the path.
        QTest::newRow("tenant") << "https://auth.example.test/tenant1"
                                << "https://auth.example.test/.well-known/oauth-authorization-server/tenant1";
        // The port is kept, and a path of just "/" is carried over as a trailing slash.
        QTest::newRow("lone slash") << "https://auth.example.test:8443/"
                                    << "https://auth.example.test:8443/.well-known/oauth-authorization-server/";
    }

    void wellKnownMetadataAddress()
    {
        QFETCH(QString, issuer);
        QFETCH(QString, metadata);
        QCOMPARE(MCPOAuth::wellKnownAuthServerMetadataURL(QUrl(issuer)).toString(), metadata);
    }

    void tokenExpiryFromExpiresIn_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<qint64>("secondsLater"); // -1: no expiry
        // 3153600000 seconds, more than 32 bits can hold, which is why the first factor is already
        // a qint64. Leap days are not counted.
        const qint64 century = qint64(100) * 365 * 24 * 3600;
        QTest::newRow("an hour") << QByteArray(R"({"access_token":"a","expires_in":3600})") << qint64(3600);
        QTest::newRow("as text") << QByteArray(R"({"access_token":"a","expires_in":"3600"})") << qint64(-1);
        // 1e300 fits no integer type, so it has to be limited to a century before it is added to a
        // date.
        QTest::newRow("beyond any date") << QByteArray(R"({"access_token":"a","expires_in":1e300})") << century;
        // The same limit applies to the past, so the expiry lands a century before the reading
        // time.
        QTest::newRow("long past") << QByteArray(R"({"access_token":"a","expires_in":-1e300})") << -century;
    }
    void tokenExpiryFromExpiresIn()
    {
        QFETCH(QByteArray, answer);
        QFETCH(qint64, secondsLater);
        // A fixed reading time is passed in, so the expiry can be compared to the second instead
        // of within a range.
        const QDateTime readAt = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
        const std::optional<MCPOAuth::Tokens> tokens = MCPOAuthAnswers::tokens(QJsonDocument::fromJson(answer).object(), readAt);
        QVERIFY(tokens);
        // The value -1 marks rows without an expiry, so it cannot also be used as a real offset.
        if (secondsLater == -1) {
            QVERIFY(!tokens->expiresAt);
            return;
        }
        // Validity is checked first because secsTo() returns 0 for an invalid date, which would
        // hide the cause of a mismatch.
        QVERIFY(tokens->expiresAt && tokens->expiresAt->isValid());
        QCOMPARE(readAt.secsTo(*tokens->expiresAt), secondsLater);
    }

    void recordsKeepTheirStoredForm()
    {
        const QDateTime expiry(QDate(2026, 5, 9), QTime(6, 13, 20), QTimeZone::utc());
        const Record full{{"client", "secret"}, {"access", "refresh", expiry}};
        const QByteArray json = MCPOAuthCredentialStore::encode(full);
        // The stored number counts seconds from the start of 2001 in UTC, not from 1970: 9259 days
        // and 22400 seconds lead to 9 May 2026, 06:13:20. Changing the base would shift the expiry
        // of records already stored.
        QVERIFY(json.contains("\"expiresAt\":800000000"));
        QCOMPARE(MCPOAuthCredentialStore::decode(json), full);

        const Record bare{{"client", std::nullopt}, {"access", std::nullopt, std::nullopt}};
        const QByteArray bareJson = MCPOAuthCredentialStore::encode(bare);
        // Absent values leave their keys out entirely rather than being written as null.
        QVERIFY(!bareJson.contains("refreshToken") && !bareJson.contains("expiresAt") && !bareJson.contains("clientSecret"));
        QCOMPARE(MCPOAuthCredentialStore::decode(bareJson), bare);

        // A record needs both a client id and an access token. If either is missing, decoding
        // gives nothing instead of a half-filled record.
        QCOMPARE(MCPOAuthCredentialStore::decode(R"({"credentials":{},"tokens":{"accessToken":"a"}})"), std::nullopt);
        QCOMPARE(MCPOAuthCredentialStore::decode(R"({"credentials":{"clientId":"c"},"tokens":{}})"), std::nullopt);
        QCOMPARE(MCPOAuthCredentialStore::decode("not json"), std::nullopt);
    }

    void recordsLiveInTheCredentialStore()
    {
        TestEnvironment env;
        const auto defaults = env.openDefaults();
        InMemoryCredentialStore &store = env.credentials();
        const Record older{{"old-client", std::nullopt}, {"old-access", "old-refresh", std::nullopt}};
        // Placed in the settings only; the credential store has no record for this account yet.
        defaults->setData("mcp_oauth_mcp-oauth-linear", MCPOAuthCredentialStore::encode(older));

        // A record of older builds moves out of the settings on its first read.
        QCOMPARE(MCPOAuthCredentialStore::record("mcp-oauth-linear", *defaults, store), older);
        // The read has a side effect: the settings entry is gone and the credential store now
        // holds the record under the same key.
        QVERIFY(!defaults->contains("mcp_oauth_mcp-oauth-linear"));
        QVERIFY(store.items().contains("mcp_oauth_mcp-oauth-linear"));

        // Saving replaces the whole record. The earlier refresh token is not carried over, as the
        // comparison below shows.
        MCPOAuthCredentialStore::save({"new-client", std::nullopt}, {"new-access", std::nullopt, std::nullopt},
                                      "mcp-oauth-linear", *defaults, store);
        MCPOAuthCredentialStore::save({"other", std::nullopt}, {"x", std::nullopt, std::nullopt}, "mcp-oauth-notion",
                                      *defaults, store);
        QCOMPARE(MCPOAuthCredentialStore::record("mcp-oauth-linear", *defaults, store),
                 (Record{{"new-client", std::nullopt}, {"new-access", std::nullopt, std::nullopt}}));

        // Removed twice on purpose: removing a record that is already gone must do no harm.
        MCPOAuthCredentialStore::removeRecord("mcp-oauth-linear", *defaults, store);
        MCPOAuthCredentialStore::removeRecord("mcp-oauth-linear", *defaults, store);
        QCOMPARE(MCPOAuthCredentialStore::record("mcp-oauth-linear", *defaults, store), std::nullopt);
        // Removal touches the named account only.
        QVERIFY(MCPOAuthCredentialStore::record("mcp-oauth-notion", *defaults, store).has_value());
    }

    // A sign-in the keyring holds is the one in use: the copy an older build left in the settings in the clear
    // goes at its first read.
    void theSettingsCopyGoesOnceTheKeyringHoldsTheSignIn()
    {
        TestEnvironment env;
        const auto defaults = env.openDefaults();
        InMemoryCredentialStore &store = env.credentials();
        const Record current{{"client", std::nullopt}, {"access", "refresh", std::nullopt}};
        // The credential store holds text, so the encoded bytes are converted from UTF-8 before
        // they are written.
        store.write("mcp_oauth_mcp-oauth-linear", QString::fromUtf8(MCPOAuthCredentialStore::encode(current)));
        // The same key in the settings, so the read below finds a copy in both places.
        defaults->setData("mcp_oauth_mcp-oauth-linear", MCPOAuthCredentialStore::encode(current));

        QCOMPARE(MCPOAuthCredentialStore::record("mcp-oauth-linear", *defaults, store), current);
        // Nothing had to be moved this time, yet the read still clears the settings entry.
        QVERIFY(!defaults->contains("mcp_oauth_mcp-oauth-linear"));
    }
};

OVRI_TEST(MCPOAuthPiecesTest);

#include "tst_mcpoauthpieces.moc"

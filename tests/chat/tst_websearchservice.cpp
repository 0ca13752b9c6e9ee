/*
 * Runs the web search client against a scripted local HTTP server and checks what a caller gets
 * back for good, odd, oversized, stalled and missing answers. Before each test function or data
 * row a fresh server starts and the environment variable for the service address is pointed at it.
 * A test then scripts the reply for the search path, runs one search to its end and compares a
 * single string. That string holds either the formatted results or the error text, so both
 * outcomes go through the same comparison.
 */
#include "chat/WebSearchService.h"
#include "support/ScopedEnvironment.h"
#include "support/ScriptedHttpServer.h"
#include "support/TaskRunner.h"
#include "support/TestMain.h"

#include <QJsonArray>
#include <QTest>

using namespace std::chrono_literals;

namespace {
// JSON written with single quotes, so the bodies read without escapes.
QByteArray jsonQuoted(const char *text)
{
    // Each single quote is replaced, including one inside a text value, so a body with an
    // apostrophe in a snippet has to be written another way.
    return QByteArray(text).replace('\'', '"');
}

// Runs one search and gives its error text, or the formatted results when it succeeds.
QString outcomeOf(const QString &query, std::chrono::milliseconds timeout = WebSearchService::requestTimeout)
{
    // Formatting is inside the try as well, and only UserFacingError is turned into text. An
    // exception of another type passes through to the test.
    try {
        return WebSearchService::formattedResultsForModel(TaskRunner::run(WebSearchService::search(query, {}, timeout)));
    } catch (const UserFacingError &error) {
        return QStringLiteral("error: ") + error.text();
    }
}
} // namespace

class WebSearchServiceTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedHttpServer> m_server;
    // Optional so that a test can swap the address halfway: emplace destroys the held override
    // before it builds the next one, so two overrides do not overlap.
    std::optional<ScopedEnvironment> m_serviceAddress;

private slots:
    void init()
    {
        // The server comes first because the address below is taken from it.
        m_server = std::make_unique<ScriptedHttpServer>();
        // A base address with a path of its own keeps it in front of "/api/search".
        m_serviceAddress.emplace("OVRI_SEARCH_BASE_URL", m_server->url("/search-base/").toString().toUtf8());
    }

    void cleanup()
    {
        // The override goes before the server it points at. In the test that already dropped its
        // server, the second reset just finds a null pointer.
        m_serviceAddress.reset();
        m_server.reset();
    }

    void sendsTheTrimmedQueryAndNumbersTheResults()
    {
        // The second result has a number as its snippet. It is left out rather than failing the
        // answer, and numbering runs over what remains, so the third result is printed as 2.
        m_server->script("POST", "/search-base/api/search",
                         {ScriptedResponse::json(200, jsonQuoted("{'success': true, 'results': ["
                                                             "{'url': 'https://a.example/news', 'snippet': 'First'},"
                                                             "{'url': 'https://b.example/', 'snippet': 7},"
                                                             "{'url': 'https://c.example/', 'snippet': 'Third'}]}"))});
        QCOMPARE(outcomeOf("  latest release \n"),
                 QStringLiteral("1. https://a.example/news\n   First\n\n2. https://c.example/\n   Third"));

        const RecordedRequest &request = m_server->requests().last();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.headers.value("content-type"), QByteArray("application/json"));
        // Comparing parsed objects makes the order of keys in the sent body irrelevant, while an
        // extra or missing key still fails.
        QCOMPARE(request.json(), (QJsonObject{{"search", QJsonArray{"latest release"}},
                                              {"type", "default"},
                                              {"maxSmallSnippets", 8},
                                              {"maxLargeSnippets", 0}}));
    }

    void blankQueryIsRefusedWithoutARequest()
    {
        // Spaces, tabs and line breaks trim to nothing, and the refusal has to come before
        // anything is sent.
        QCOMPARE(outcomeOf(" \n\t "), QStringLiteral("error: Empty search query."));
        QVERIFY(m_server->requests().isEmpty());
    }

    void answersGiveTheirDesignedTexts_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("no results") << 200 << jsonQuoted("{'success': true, 'results': []}") << "No results found.";
        QTest::newRow("refused with message")
            << 200 << jsonQuoted("{'success': false, 'error': 'Quota exceeded'}") << "error: Quota exceeded";
        // Without an error text the refusal falls back to the wording used for an empty list, but
        // as an error. Compare the first row, where a successful empty list is an ordinary result.
        QTest::newRow("refused without message") << 200 << jsonQuoted("{'success': false}")
                                                 << "error: No results found.";
        // The error value 3 is not text, so it is not shown and the fallback wording appears.
        QTest::newRow("success without results") << 200 << jsonQuoted("{'success': true, 'error': 3}")
                                                 << "error: No results found.";
        // One entry that is not an object spoils the whole list, even though the first entry is
        // usable. An object with a field of the wrong type is only skipped, as the numbering test
        // shows.
        QTest::newRow("results not all objects")
            << 200 << jsonQuoted("{'success': true, 'results': [{'url': 'u', 'snippet': 's'}, 'x']}")
            << "error: No results found.";
        QTest::newRow("status is not looked at")
            << 500 << jsonQuoted("{'success': true, 'results': [{'url': 'u', 'snippet': 's'}]}") << "1. u\n   s";
        QTest::newRow("html error page") << 502 << QByteArray("<html><body>Bad gateway</body></html>")
                                         << "error: The search service returned an unexpected response.";
        QTest::newRow("array at top") << 200 << QByteArray("[]")
                                      << "error: The search service returned an unexpected response.";
    }

    void answersGiveTheirDesignedTexts()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, outcome);
        m_server->script("POST", "/search-base/api/search", {ScriptedResponse::json(status, body)});
        QCOMPARE(outcomeOf("weather"), outcome);
    }

    // If it were read in full, this answer would give "No results found.", so the error expected
    // here can only come from its size.
    void oversizedAnswerIsNotRead()
    {
        // Valid JSON, padded far beyond any search answer: reading stops instead of growing without end.
        const QByteArray padded = "{\"success\": true, \"results\": []" + QByteArray(17 * 1024 * 1024, ' ') + "}";
        m_server->script("POST", "/search-base/api/search", {ScriptedResponse::json(200, padded)});
        QCOMPARE(outcomeOf("weather"), QStringLiteral("error: The search service returned an unexpected response."));
    }

    void silentServiceTimesOut()
    {
        // The body breaks off inside the object and the connection stays open, so the client sees
        // neither complete JSON nor an end and has to rely on its own time limit.
        ScriptedResponse stalled = ScriptedResponse::json(200, "{\"success\": true, ");
        stalled.ending = ScriptedResponse::Ending::KeepOpen;
        m_server->script("POST", "/search-base/api/search", {stalled});
        QCOMPARE(outcomeOf("weather", 300ms), QStringLiteral("error: The request timed out."));
    }

    void unreachableServiceIsATransportError()
    {
        // The address is read while the server still exists. Dropping the server then leaves a
        // port on which nothing answers.
        const QUrl closed = m_server->url();
        m_server.reset();
        m_serviceAddress.emplace("OVRI_SEARCH_BASE_URL", closed.toString().toUtf8());
        const QString outcome = outcomeOf("weather");
        // The wording of a connection failure depends on the system, so only its kind is checked:
        // an error, and not the one for an answer that could not be understood.
        QVERIFY2(outcome.startsWith("error: ") && !outcome.contains("unexpected response"), qPrintable(outcome));
    }

    void cancellingStopsTheRequest()
    {
        ScriptedResponse stalled = ScriptedResponse::json(200, "{");
        stalled.ending = ScriptedResponse::Ending::KeepOpen;
        m_server->script("POST", "/search-base/api/search", {stalled});
        CancellationToken cancel;
        // The lambda holds its own copy of the token, so cancelling works only because copies
        // share their state. At 100 ms it falls well before the 5 s limit.
        QTimer::singleShot(100ms, [cancel] { cancel.cancel(); });
        QVERIFY_THROWS_EXCEPTION(UserFacingError, TaskRunner::run(WebSearchService::search("weather", cancel), 5s));
    }
};

OVRI_TEST(WebSearchServiceTest);
#include "tst_websearchservice.moc"

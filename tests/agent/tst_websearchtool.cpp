/*
 * Checks the web search block from its JSON body to the section sent back, with a local scripted
 * HTTP server in place of the search service. Before each test init starts a new server and points
 * the search at it through an environment variable, and cleanup undoes both. A test that expects a
 * request scripts the reply first, then executes the block and compares the text, the console and
 * the activity. Where a block must be refused, the server's empty request list is the proof that
 * nothing was sent.
 */
#include "ToolBlockText.h"
#include "ToolStepFixture.h"
#include "support/ScopedEnvironment.h"
#include "support/ScriptedHttpServer.h"
#include "support/TestMain.h"

#include <QJsonArray>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QTest>
#include <QTimer>

namespace {

const QString searchPath = QStringLiteral("/api/search");

QString search(const QString &body)
{
    return fenced("ovri:search", body);
}

// Builds the service's success reply. An empty list still gives success with an empty array, which
// is how the "No results found." case is made.
QByteArray resultsJson(const QList<std::pair<QString, QString>> &hits)
{
    QJsonArray results;
    for (const auto &[url, snippet] : hits)
        results.append(QJsonObject{{"url", url}, {"snippet", snippet}});
    return QJsonDocument(QJsonObject{{"success", true}, {"results", results}}).toJson();
}

} // namespace

class WebSearchToolTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ScriptedHttpServer> m_service;
    // Declared after the server so that it is also destroyed before it, the same order that
    // cleanup follows.
    std::optional<ScopedEnvironment> m_serviceAddress;

private slots:
    void init()
    {
        // The server has to exist first, since the address put into the environment is taken from
        // it.
        m_service = std::make_unique<ScriptedHttpServer>();
        m_serviceAddress.emplace("OVRI_SEARCH_BASE_URL", m_service->url("/").toString().toUtf8());
    }
    void cleanup()
    {
        m_serviceAddress.reset();
        m_service.reset();
    }

    void searchingIsOff()
    {
        ToolStepFixture chat;
        chat.webSearch.setEnabled(false);
        const QString off = "### web search\nERROR: Web search is turned off (Settings → Privacy) — nothing was searched.";
        // The second body isn't even JSON, yet gets the same message, so the setting must be
        // looked at before the body is.
        QCOMPARE(chat.execute(search("{\"query\": \"x\"}") + search("not json"))->resultsText, H + off + "\n\n" + off);
        QVERIFY(m_service->requests().isEmpty());
    }

    void bodiesWithoutAQuery_data()
    {
        QTest::addColumn<QString>("body");
        // In turn: a value that isn't a string, a wrong key, blanks alone, no body, and plain
        // text. The rows are named through "%s" because addRow reads its first argument as a
        // format.
        for (const char *body : {"{\"query\": 42}", "{\"q\": \"tides\"}", "{\"query\": \"   \"}", "", "tide tables"})
            QTest::addRow("%s", body) << QString::fromUtf8(body);
    }
    void bodiesWithoutAQuery()
    {
        QFETCH(QString, body);
        ToolStepFixture chat;
        QCOMPARE(chat.execute(search(body))->resultsText,
                 H + "### web search\nERROR: missing a non-empty \"query\" string — nothing was searched. The block body "
                     "must be JSON like {\"query\": \"...\"}");
        QVERIFY(m_service->requests().isEmpty());
        QVERIFY(chat.context.console.isEmpty());
    }

    void aSearchWithResults()
    {
        ToolStepFixture chat;
        m_service->script("POST", searchPath,
                          {ScriptedResponse::json(200, resultsJson({{"https://a.example/", "High tide at 6"},
                                                                    {"https://b.example/", "Low tide at 12"}}))});
        // The spaces around the query are trimmed before it is used, so the heading, the request,
        // the activity and the console must all show "tide tables".
        const auto result = chat.execute(search("{\"query\": \"  tide tables  \", \"limit\": 3}"));
        QCOMPARE(result->resultsText, H + "### web search: tide tables\n1. https://a.example/\n   High tide at 6\n\n"
                                          "2. https://b.example/\n   Low tide at 12");
        // The service expects a list of queries, so even a single one is sent inside an array.
        QCOMPARE(m_service->requests().first().json().value("search").toArray(), QJsonArray{"tide tables"});
        QCOMPARE(chat.context.activity, QStringList({"Searching the web for \"tide tables\"…", "(none)"}));
        QCOMPARE(chat.context.console, QStringList{"status: ✓ searched: tide tables\n"});
    }

    void resultsAreCut_data()
    {
        QTest::addColumn<int>("renderedLength");
        QTest::addRow("exactly the limit") << 12000;
        QTest::addRow("one past it") << 12001;
    }
    void resultsAreCut()
    {
        QFETCH(int, renderedLength);
        ToolStepFixture chat;
        const QString prefix = "1. https://a.example/\n   ";
        // The limit applies to the rendered text, including number and address. The prefix takes
        // 25 characters, so the snippet has 11975 for the row at the limit and 11976 for the one
        // past it, which loses its last character.
        const QString snippet(renderedLength - prefix.size(), 's');
        m_service->script("POST", searchPath, {ScriptedResponse::json(200, resultsJson({{"https://a.example/", snippet}}))});
        const QString rendered = prefix + snippet;
        const QString expected = renderedLength <= 12000
                                     ? rendered
                                     : rendered.left(12000) + "\n…(truncated — ask a narrower question if you need "
                                                              "what's past this point)";
        QCOMPARE(chat.execute(search("{\"query\": \"x\"}"))->resultsText, H + "### web search: x\n" + expected);
    }

    void noResultsAndFailures()
    {
        ToolStepFixture chat;
        // The replies are used in order, one per request. The second has HTTP status 200 but says
        // success is false, so the failure has to be read from the body, and its message is passed
        // on.
        m_service->script("POST", searchPath,
                          {ScriptedResponse::json(200, resultsJson({})),
                           ScriptedResponse::json(200, R"({"success": false, "error": "quota exceeded"})")});
        const auto result = chat.execute(search("{\"query\": \"x\"}") + search("{\"query\": \"y\"}"));
        QCOMPARE(result->resultsText,
                 H + "### web search: x\nNo results found.\n\n### web search: y\nERROR: quota exceeded");
        QCOMPARE(chat.context.console,
                 QStringList({"status: ✓ searched: x\n", "stderr: ✗ search failed: y — quota exceeded\n"}));
        // The label is cleared after the failed search just as after the one without results.
        QCOMPARE(chat.context.activity, QStringList({"Searching the web for \"x\"…", "(none)",
                                                     "Searching the web for \"y\"…", "(none)"}));
    }

    void stoppingTheSendStopsTheSearch()
    {
        ToolStepFixture chat;
        // The body breaks off after one brace and the connection stays open, so the client goes on
        // waiting and nothing but the cancellation can end the search early.
        ScriptedResponse silent = ScriptedResponse::json(200, "{");
        silent.ending = ScriptedResponse::Ending::KeepOpen;
        m_service->script("POST", searchPath, {silent});
        CancellationToken stop;
        // The timer fires while execute is still waiting, which requires the event loop to run in
        // there. The captured copy of the token cancels the same send as the one passed in.
        QTimer::singleShot(std::chrono::milliseconds(100), [stop] { stop.cancel(); });
        QElapsedTimer elapsed;
        elapsed.start();
        const auto result = chat.execute(search("{\"query\": \"x\"}"), stop);
        // Five seconds is far more than the 100 ms until the cancellation, so a slow machine
        // shouldn't fail here, while waiting for a time-out would.
        QVERIFY2(elapsed.elapsed() < 5000, "the search went on until its own time-out");
        QCOMPARE(result->resultsText, H + "### web search: x\nERROR: The request was cancelled.");
    }
};
OVRI_TEST(WebSearchToolTest);

#include "tst_websearchtool.moc"

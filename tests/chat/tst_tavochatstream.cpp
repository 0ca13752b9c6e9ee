/*
 * Runs TavoChatStream::streamCompletion against a local scripted HTTP server and checks both the
 * request sent and the text shown. Each test scripts its answers, streams one turn through the
 * stream helper, then compares the returned error text, the text collected in Shown and, where it
 * matters, the requests the server recorded. Server and loopback redirect are rebuilt around each
 * test, so recorded requests start from zero. The cases cover content types, reasoning, tool
 * calls, the resend without tools and failed statuses.
 */
#include "core/APIClientError.h"
#include "chat/TavoChatStream.h"
#include "providers/TypewriterStreamController.h"
#include "support/ScriptedHttpServer.h"
#include "support/TaskRunner.h"
#include "support/TavoServiceOnLoopback.h"
#include "support/TestMain.h"

#include <QJsonArray>
#include <QTest>

namespace {

const QByteArray completions = "/v1/chat/completions";

// The turn's typewriter in instant mode: what it shows is what it received.
struct Shown {
    QString text;
    // The callback captures this and writes to text, so text is declared first: it is constructed
    // before the typewriter and destroyed after it. A copied or moved Shown would leave the
    // callback pointing at the old object, which is why tests keep it as a local and pass it by
    // reference.
    TypewriterStreamController typewriter{true, [this](const QString &all) { text = all; }};
};

// Offers a single function with just a name, enough to make a request carry tools; the name map
// stays empty.
NativeToolConfig searchTool()
{
    return NativeToolConfig{QJsonArray{QJsonObject{{"type", "function"},
                                                   {"function", QJsonObject{{"name", "web_search"}}}}},
                            {}};
}

} // namespace

class TavoChatStreamTest : public QObject {
    Q_OBJECT

    ScriptedHttpServer *m_server = nullptr;
    // Held by pointer so that init can create it once the server's URL is known and cleanup can
    // end it before the server goes.
    std::unique_ptr<TavoServiceOnLoopback> m_onLoopback;

    // Streams one turn against the scripted answers; the error text when it fails.
    QString stream(Shown &shown, QList<ScriptedResponse> answers, std::optional<NativeToolConfig> tools = std::nullopt)
    {
        m_server->script("POST", completions, std::move(answers));
        const QList<HistoryTurn> history{{"system", "Be brief.", {}}, {"user", "Hi", {}}};
        try {
            // Runs the streaming task to its end before returning, so callers can inspect the
            // shown text and the recorded requests at once. Only UserFacingError is turned into
            // text; an empty result means that none was thrown.
            TaskRunner::run(TavoChatStream::streamCompletion("key", "gpt-5.5", history, shown.typewriter, tools));
        } catch (const UserFacingError &error) {
            return error.text();
        }
        return QString();
    }

private slots:
    void init()
    {
        // Qt Test calls init before each test function and each data row, so every row gets its
        // own server.
        m_server = new ScriptedHttpServer(this);
        m_onLoopback = std::make_unique<TavoServiceOnLoopback>(m_server->url("/v1"));
    }
    void cleanup()
    {
        // The redirect was built from the server's URL, so it is dropped while the server still
        // exists.
        m_onLoopback.reset();
        // The parent would free the server only when the whole test object dies; deleting it here
        // keeps servers from piling up, and Qt removes it from the parent's children.
        delete m_server;
    }

    void requestCarriesKeyModelHistoryAndTools()
    {
        Shown shown;
        QCOMPARE(stream(shown, {ScriptedResponse::eventStream("data: {\"choices\":[{\"delta\":{\"content\":\"Hi!\"}}]}\n\n"
                                                              "data: [DONE]\n\n")},
                        searchTool()),
                 QString());
        QCOMPARE(shown.text, "Hi!");
        const RecordedRequest request = m_server->requests().at(0);
        QCOMPARE(request.headers.value("authorization"), "Bearer key");
        QCOMPARE(request.headers.value("content-type"), "application/json");
        const QJsonObject body = request.json();
        QCOMPARE(body.value("model").toString(), "gpt-5.5");
        QCOMPARE(body.value("stream").toBool(), true);
        QCOMPARE(body.value("messages").toArray().size(), 2);
        QCOMPARE(body.value("messages").toArray().at(0).toObject().value("role").toString(), "system");
        // The tool list must arrive exactly as it was offered.
        QCOMPARE(body.value("tools"), QJsonValue(searchTool().tools));
    }

    void answersAreReadByTheirContentType_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("error");
        const QString empty = APIClientError::emptyResponse().text();
        // Covers CRLF line ends, a comment line and a malformed data line, both skipped, and a
        // stream that ends without [DONE]. The two good deltas still join to "ab".
        QTest::newRow("event stream with a charset")
            << QByteArray("text/event-stream; charset=utf-8")
            << QByteArray("data: {\"choices\":[{\"delta\":{\"content\":\"a\"}}]}\r\n: comment\r\ndata: {bad\r\n"
                          "data: {\"choices\":[{\"delta\":{\"content\":\"b\"}}]}\r\n")
            << "ab" << QString();
        // No content follows the reasoning, so the closing tag has to be added when the stream
        // ends.
        QTest::newRow("reasoning only is closed")
            << QByteArray("text/event-stream")
            << QByteArray("data: {\"choices\":[{\"delta\":{\"reasoning_content\":\"thinking\"}}]}\n\ndata: [DONE]\n\n")
            << "<think>thinking</think>" << QString();
        // These lines are valid JSON but lack the "data:" prefix, so nothing is collected and the
        // turn fails as an empty response.
        QTest::newRow("ndjson counts only data lines")
            << QByteArray("application/x-ndjson")
            << QByteArray("{\"choices\":[{\"delta\":{\"content\":\"a\"}}]}\n{\"choices\":[{\"delta\":{\"content\":\"b\"}}]}\n")
            << QString() << empty;
        QTest::newRow("whole document with reasoning and content")
            << QByteArray("application/json")
            << QByteArray(R"({"choices":[{"message":{"reasoning":"hmm","content":"Answer"}}]})")
            << "<think>hmm</think>Answer" << QString();
        // With no text to display, the raw body itself becomes the error text.
        QTest::newRow("whole document with nothing to show")
            << QByteArray("application/json") << QByteArray(R"({"choices":[{"message":{"content":""}}]})")
            << QString() << R"({"choices":[{"message":{"content":""}}]})";
        QTest::newRow("whole document that is not UTF-8")
            << QByteArray("text/plain") << QByteArray("\xff\xfe\xfa") << QString() << "Unexpected response from Tavo API.";
        // 0xC3 opens a two-byte UTF-8 character whose second byte never comes, so the whole body
        // is rejected and "caf" is not shown.
        QTest::newRow("whole document cut inside a character")
            << QByteArray("text/plain") << QByteArray("caf\xc3") << QString() << "Unexpected response from Tavo API.";
    }

    void answersAreReadByTheirContentType()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QString, shown);
        QFETCH(QString, error);
        Shown display;
        ScriptedResponse answer = ScriptedResponse::text(200, body);
        // Replaces the whole header list, leaving the row's content type as the only header set by
        // the script.
        answer.headers = {{"Content-Type", contentType}};
        QCOMPARE(stream(display, {answer}), error);
        QCOMPARE(display.text, shown);
    }

    void toolCallsBecomeFencedBlocks()
    {
        // The arguments arrive in two fragments for index 0, {"query": and then "news"}, and only
        // the first carries the name. They have to be joined before they parse as
        // {"query":"news"}.
        const QByteArray streamed =
            "data: {\"choices\":[{\"delta\":{\"tool_calls\":[{\"index\":0,\"function\":{\"name\":\"web_search\",\"arguments\":\"{\\\"query\\\":\"}}]}}]}\n\n"
            "data: {\"choices\":[{\"delta\":{\"tool_calls\":[{\"index\":0,\"function\":{\"arguments\":\"\\\"news\\\"}\"}}]}}]}\n\n"
            "data: [DONE]\n\n";
        Shown withTools;
        QCOMPARE(stream(withTools, {ScriptedResponse::eventStream(streamed)}, searchTool()), QString());
        QVERIFY2(withTools.text.contains("```ovri:search"), qPrintable(withTools.text));
        QVERIFY(withTools.text.contains("news"));

        // The same stream without offered tools: the calls are not rendered, which leaves nothing
        // to show and gives the empty response error.
        Shown withoutTools;
        QCOMPARE(stream(withoutTools, {ScriptedResponse::eventStream(streamed)}), APIClientError::emptyResponse().text());

        Shown whole;
        // A whole document carries the call in one piece with null content. The fence still starts
        // after two newlines, even with no text before it.
        const QByteArray document =
            "{\"choices\":[{\"message\":{\"content\":null,\"tool_calls\":[{\"function\":{\"name\":\"web_search\","
            "\"arguments\":\"{\\\"query\\\":\\\"x\\\"}\"}}]}}]}";
        QCOMPARE(stream(whole, {ScriptedResponse::json(200, document)}, searchTool()), QString());
        QVERIFY(whole.text.startsWith("\n\n```ovri:search"));
    }

    void aRefusalOfToolsIsSentOnceMoreWithout()
    {
        Shown shown;
        // The first answer refuses tools with a 422, so the turn succeeds only by using the second
        // scripted answer. The caller sees no error, just the final text.
        QCOMPARE(stream(shown,
                        {ScriptedResponse::json(422, R"({"detail":"Tool use is not supported"})"),
                         ScriptedResponse::eventStream("data: {\"choices\":[{\"delta\":{\"content\":\"ok\"}}]}\n\n")},
                        searchTool()),
                 QString());
        QCOMPARE(shown.text, "ok");
        QCOMPARE(m_server->requests().size(), 2);
        QVERIFY(m_server->requests()[0].json().contains("tools"));
        QVERIFY(!m_server->requests()[1].json().contains("tools"));
    }

    void failedAnswersBecomeHTTPErrors_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("tools");
        QTest::addColumn<QString>("message");
        // The wording mentions a tool, but none were offered, so there is nothing to drop and no
        // second request.
        QTest::newRow("tools not offered") << 422 << QByteArray(R"({"detail":"Tool x"})") << false << "Tool x";
        // Tools were offered and the text names them, yet a 429 is reported as it is and not
        // resent.
        QTest::newRow("rate limit naming tools") << 429 << QByteArray(R"({"detail":"tool quota"})") << true << "tool quota";
        // Only a string detail is lifted out of the body; any other shape leaves the raw body as
        // the message.
        QTest::newRow("detail that is a list") << 400 << QByteArray(R"({"detail":[1]})") << false << R"({"detail":[1]})";
        QTest::newRow("empty body") << 401 << QByteArray() << false << QString();
        // An undecodable body gives a fixed message, unlike the empty body above, whose message
        // stays empty.
        QTest::newRow("body cut inside a character") << 400 << QByteArray("caf\xc3") << false << "Unknown error";
    }

    void failedAnswersBecomeHTTPErrors()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, tools);
        QFETCH(QString, message);
        Shown shown;
        QCOMPARE(stream(shown, {ScriptedResponse::text(status, body)}, tools ? std::optional(searchTool()) : std::nullopt),
                 APIClientError::httpError(status, message).text());
        // Exactly one request proves that no row triggered the resend without tools.
        QCOMPARE(m_server->requests().size(), 1);
    }
};

OVRI_TEST(TavoChatStreamTest);
#include "tst_tavochatstream.moc"

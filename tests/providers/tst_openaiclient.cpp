/*
 * Runs the OpenAI-style streaming client against a scripted HTTP server on this machine and checks
 * what comes out: the text handed to a typewriter, or the text and kind of the error. A typical
 * test scripts the server's answers first, then runs the stream task to its end, and only then
 * compares the recorder, the requests the server has kept and the recorded retry waits. One test
 * leaves the network out and drives the line reader and the stream reader directly with damaged
 * bytes.
 */
#include "StreamClientHarness.h"
#include "core/APIClientError.h"
#include "providers/CustomProviderAPIService.h"
#include "providers/NetworkError.h"
#include "providers/OpenAIStreamReader.h"
#include "providers/StreamLineReader.h"
#include "support/RecordedRetryWaits.h"
#include "support/ScriptedHttpServer.h"
#include "support/TestMain.h"

#include <QRandomGenerator>
#include <QJsonArray>

using namespace std::chrono_literals;
namespace API = CustomProviderAPIService;

namespace {
// Expected at the end of the 500 and 504 error texts, while the 4xx and 201 texts are expected
// without it. It is compared as part of the whole string, so the client's wording and this one
// have to change together.
const QString serverHint = QString::fromUtf8(
    "\n\nThis usually means the provider is having a temporary problem with this model — not something on your "
    "end. Try again in a moment, or switch to a different model from the menu above.");

// Sent by most of the requests through the harness; the order matters, because the sent "messages"
// array is compared element by element, system turn first.
const QList<HistoryTurn> history{{"system", "Be brief.", {}}, {"user", "Hello", {}}};

// One function tool, in the same shape as the request's "tools" array, so that a test can compare
// the sent body with it directly. A name map is passed along with the fixtures; tests that look
// only at the request leave it empty.
NativeToolConfig offeredTools(QHash<QString, NativeToolTarget> nameMap = {})
{
    QJsonObject function{{"name", "web_search"}, {"parameters", QJsonObject{{"type", "object"}, {"properties", QJsonObject()}}}};
    return {QJsonArray{QJsonObject{{"type", "function"}, {"function", function}}}, nameMap};
}

// Wraps a delta as one server-sent event. The JSON has to be compact: an indented document would
// spread over several lines, and only the first of them would start with "data: ". The two
// newlines end the line and then the event.
QByteArray deltaEvent(const QJsonObject &delta)
{
    const QJsonObject chunk{{"choices", QJsonArray{QJsonObject{{"index", 0}, {"delta", delta}}}}};
    return "data: " + QJsonDocument(chunk).toJson(QJsonDocument::Compact) + "\n\n";
}

QByteArray content(const QString &text)
{
    return deltaEvent({{"content", text}});
}

// Keeps the server and the recorder together with the tasks that use them, so a harness has to
// live until its task has finished.
struct OpenAIHarness {
    ScriptedHttpServer server;
    RecordingTypewriter recorder;

    // Answers are handed out in order and the last one serves further requests too: a single
    // scripted 504 is enough for five tries.
    void answer(QList<ScriptedResponse> answers) { server.script("POST", "/v1/chat/completions", answers); }
    // Without an argument no tools are offered, which leaves "tools" out of the request and lets
    // tool calls in the reply count for nothing.
    QCoro::Task<void> stream(std::optional<NativeToolConfig> tools = std::nullopt, CancellationToken cancel = {})
    {
        return API::streamOpenAICompatible(server.url("/v1"), "sk-test", "m1", history, recorder.typewriter, tools, cancel);
    }
};
} // namespace

class OpenAIClientTest : public QObject {
    Q_OBJECT
private slots:
    // Five fixtures times three piece sizes make 15 rows. Pieces of one byte cut between CR and LF
    // and inside multi-byte characters, so a reader that decodes or splits each piece by itself
    // would fail here.
    void scriptedStreamsShowAsDesigned_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<int>("pieceSize");
        for (const char *name : {"openai-text", "openai-crlf", "openai-cr", "openai-reasoning", "openai-tool-calls"})
            for (int pieceSize : {0, 5, 1})
                QTest::addRow("%s in pieces of %d", name, pieceSize) << QString(name) << pieceSize;
    }

    // The fixture's name map goes in with the offered tools because the tool-call fixture needs
    // them: without tools the same body counts as an empty reply.
    void scriptedStreamsShowAsDesigned()
    {
        QFETCH(QString, fixture);
        QFETCH(int, pieceSize);
        const StreamFixture stream = StreamFixture::load(fixture);
        OpenAIHarness h;
        h.answer({ScriptedResponse::eventStream(stream.body, pieceSize)});
        TaskRunner::run(h.stream(offeredTools(stream.nameMap)));
        QCOMPARE(h.recorder.shown, stream.display);
        // Compares the single pieces and not just their sum. They have to be the same at all three
        // piece sizes, so the way the bytes were cut must not show, and the family emoji, which is
        // several joined code points, must arrive in one piece.
        if (fixture == "openai-text")
            QCOMPARE(h.recorder.pieces, (QStringList{"Héllo", ", wörld ", "👨‍👩‍👧‍👦", "!"}));
    }

    // Sends twice to the one scripted answer: first with history and tools, then with an empty
    // history, no tools and a slash at the end of the base address.
    void requestCarriesKeyHistoryAndTools()
    {
        OpenAIHarness h;
        h.answer({ScriptedResponse::eventStream(content("ok"))});
        TaskRunner::run(h.stream(offeredTools()));
        TaskRunner::run(API::streamOpenAICompatible(h.server.url("/v1/"), "sk-test", "m1", {}, h.recorder.typewriter, std::nullopt));

        QCOMPARE(h.server.requests().size(), 2); // a base ending in "/" gives the same address
        const RecordedRequest &request = h.server.requests().first();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.headers.value("authorization"), QByteArray("Bearer sk-test"));
        QCOMPARE(request.headers.value("content-type"), QByteArray("application/json"));
        const QJsonObject body = request.json();
        QCOMPARE(body.value("model"), QJsonValue("m1"));
        QCOMPARE(body.value("stream"), QJsonValue(true));
        QCOMPARE(body.value("messages").toArray(),
                 (QJsonArray{QJsonObject{{"role", "system"}, {"content", "Be brief."}}, QJsonObject{{"role", "user"}, {"content", "Hello"}}}));
        QCOMPARE(body.value("tools").toArray(), offeredTools().tools);
        // The key has to be absent, not present with an empty array.
        QVERIFY(!h.server.requests().last().json().contains("tools"));
    }

    // Two failures mean two waits, each double the one before, and the third answer is shown as if
    // nothing had happened.
    void gatewayFailuresAreRetriedWithTheDesignedWaits()
    {
        OpenAIHarness h;
        h.answer({ScriptedResponse::text(502, "bad gateway"), ScriptedResponse::text(503, "busy"),
                  ScriptedResponse::eventStream(content("after retries"))});
        // Has to exist before the task runs, so that the waits of this send are the ones recorded.
        RecordedRetryWaits waits;
        TaskRunner::run(h.stream());
        QCOMPARE(waits.waits(), (QList<std::chrono::milliseconds>{400ms, 800ms}));
        QCOMPARE(h.recorder.shown, QString("after retries"));
    }

    // Five tries have four waits between them: 400 ms doubled three times ends at 3200 ms. After
    // the fifth failure the message from the body becomes the error text, with the status in front
    // and the hint behind.
    void fifthGatewayFailureIsTheError()
    {
        OpenAIHarness h;
        h.answer({ScriptedResponse::json(504, R"({"error":{"message":"upstream timed out"}})")});
        RecordedRetryWaits waits;
        QCOMPARE(failureText(h.stream()), "API error (504): upstream timed out" + serverHint);
        QCOMPARE(waits.waits(), (QList<std::chrono::milliseconds>{400ms, 800ms, 1600ms, 3200ms}));
        QCOMPARE(h.server.requests().size(), 5);
    }

    // The rows fix where the message comes from. A string at error.message or in "detail" is used;
    // a "detail" that is a list is passed over in favour of "message"; when "error" is a bare
    // string, the whole body is shown as it came. 502, 503 and 504 are left out because they are
    // retried, and these rows expect a single request.
    void httpErrorsGiveTheExactTexts_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::newRow("401 error object") << 401 << QByteArray(R"({"error":{"message":"Invalid API key","type":"auth"}})")
                                          << "API error (401): Invalid API key";
        QTest::newRow("detail") << 422 << QByteArray(R"({"detail":"bad model"})") << "API error (422): bad model";
        QTest::newRow("detail list, message") << 400 << QByteArray(R"({"detail":[1],"message":"use message"})")
                                              << "API error (400): use message";
        QTest::newRow("error string") << 400 << QByteArray(R"({"error":"plain"})") << R"(API error (400): {"error":"plain"})";
        QTest::newRow("plain text") << 404 << QByteArray("no such route") << "API error (404): no such route";
        QTest::newRow("empty body") << 429 << QByteArray() << "API error (429): ";
        // None of these three bytes can occur in UTF-8, so there is no text to show and a fixed
        // one takes its place.
        QTest::newRow("not UTF-8") << 400 << QByteArray("\xff\xfe\xfd") << "API error (400): Unknown error";
        QTest::newRow("500 has the hint") << 500 << QByteArray("oops") << "API error (500): oops" + serverHint;
        // A 2xx status is not enough: 201 is reported as an error although HTTP counts it as
        // success.
        QTest::newRow("201 is a failure") << 201 << QByteArray("created") << "API error (201): created";
        // Proxies use this status to ask for a login. Coming from the server itself, it has to
        // read like any other API error, with the message from the body.
        QTest::newRow("407 from the server") << 407 << QByteArray(R"({"message":"sign in first"})") << "API error (407): sign in first";
    }

    // The request count shows that none of these statuses is tried again, 429 and 500 included.
    void httpErrorsGiveTheExactTexts()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        OpenAIHarness h;
        h.answer({ScriptedResponse::json(status, body)});
        QCOMPARE(failureText(h.stream()), text);
        QCOMPARE(h.server.requests().size(), 1);
    }

    // A 400 whose message speaks of tools, in reply to a request that offered them, leads to one
    // more request without them. The user sees only the plain answer and nothing of the refusal.
    void toolRefusalIsSentOnceMoreWithoutTools()
    {
        OpenAIHarness h;
        const QByteArray refusal = R"({"error":{"message":"This model does not support Tools"}})";
        h.answer({ScriptedResponse::json(400, refusal), ScriptedResponse::eventStream(content("plain answer"))});
        TaskRunner::run(h.stream(offeredTools()));
        QCOMPARE(h.recorder.shown, QString("plain answer"));
        QCOMPARE(h.server.requests().size(), 2);
        QVERIFY(h.server.requests()[0].json().contains("tools"));
        QVERIFY(!h.server.requests()[1].json().contains("tools"));

        OpenAIHarness again; // the resend's own failure is the outcome, and there is no third request
        // The one scripted refusal answers the resend as well, so the second failure happens on a
        // request that no longer carries tools. That is what keeps the resend from looping.
        again.answer({ScriptedResponse::json(400, refusal)});
        QCOMPARE(failureText(again.stream(offeredTools())), "API error (400): This model does not support Tools");
        QCOMPARE(again.server.requests().size(), 2);
    }

    // Each row lacks one condition for the resend: the first has the status 400 but no tools were
    // offered, the other two offered tools but got another status.
    void toolMentionsWithoutResend_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("toolsOffered");
        QTest::newRow("400 without tools offered") << 400 << false;
        QTest::newRow("429 with tools") << 429 << true;
        QTest::newRow("500 with tools") << 500 << true;
    }

    void toolMentionsWithoutResend()
    {
        QFETCH(int, status);
        QFETCH(bool, toolsOffered);
        OpenAIHarness h;
        h.answer({ScriptedResponse::json(status, R"({"message":"tool trouble"})")});
        RecordedRetryWaits waits;
        const QString text = failureText(h.stream(toolsOffered ? std::optional(offeredTools()) : std::nullopt));
        // Compares only the start of the text, because the 500 row also carries the hint.
        QVERIFY(text.startsWith(QStringLiteral("API error (%1): tool trouble").arg(status)));
        QCOMPARE(h.server.requests().size(), 1);
    }

    // Events that cannot be used are passed over without ending the stream. The prefix is "data: "
    // with its blank, so valid JSON straight after "data:" shows nothing, and an end marker
    // written that way lets " on" through. The real marker stops the reading, which leaves "kept
    // on".
    void endMarkerAndMalformedEvents()
    {
        OpenAIHarness h;
        h.answer({ScriptedResponse::eventStream(
            "data: {not json\n\n"
            "data: [1,2]\n\n"
            "data: {\"choices\":[]}\n\n"          // a usage-only chunk
            "data: {\"choices\":[{\"index\":0}]}\n\n" // no delta
            "data:{\"choices\":[{\"delta\":{\"content\":\"no blank\"}}]}\n\n"
            "event: message\n: comment\nid: 7\n"
            + content("kept") +
            "data:[DONE]\n\n" // not the end marker: the blank is missing
            + content(" on") +
            "data: [DONE]\n\n"
            + content(" never read"))});
        TaskRunner::run(h.stream());
        QCOMPARE(h.recorder.shown, QString("kept on"));
    }

    // The byte ff stands alone and becomes one replacement character. The byte c3 opens a two-byte
    // character, but "(" cannot continue it, so c3 is replaced too and "(" stays. The event as a
    // whole must survive, although Qt's JSON parser rejects invalid UTF-8.
    void bytesThatAreNotUTF8ShowAsReplacementCharacters()
    {
        OpenAIHarness h;
        h.answer({ScriptedResponse::eventStream("data: {\"choices\":[{\"delta\":{\"content\":\"a\xff\xc3(b\"}}]}\n\n")});
        TaskRunner::run(h.stream());
        QCOMPARE(h.recorder.shown, QString::fromUtf8("a\xef\xbf\xbd\xef\xbf\xbd(b"));
    }

    void bodyEndingWithoutMarkerFinishesTheSame()
    {
        OpenAIHarness h;
        // mid(6) drops the six bytes of "data: ", which are put back in front, and trimmed() takes
        // off both newlines: the last event is complete but its line is not ended.
        h.answer({ScriptedResponse::eventStream(content("one") + "data: " + content("two").mid(6).trimmed())});
        TaskRunner::run(h.stream());
        QCOMPARE(h.recorder.shown, QString("onetwo")); // the last line needs no line end
    }

    // The opening tag comes in one piece with the first reasoning text, and the closing tag is a
    // piece of its own once the body ends. The null content in the second delta must not count as
    // the start of the answer, or the tag would close before "...".
    void reasoningOnlyIsClosedAtTheEnd()
    {
        OpenAIHarness h;
        h.answer({ScriptedResponse::eventStream(deltaEvent({{"reasoning", "hmm"}}) + deltaEvent({{"content", QJsonValue()}, {"reasoning", "..."}}))});
        TaskRunner::run(h.stream());
        QCOMPARE(h.recorder.pieces, (QStringList{"<think>hmm", "...", "</think>"}));
    }

    // Four ways to get status 200 and still have nothing to show. The last row reuses the
    // tool-call fixture, which shows text only when tools are offered.
    void emptyRepliesFail_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("only the end marker") << QByteArray("data: [DONE]\n\n");
        QTest::newRow("no body") << QByteArray();
        QTest::newRow("empty content") << content("") + "data: [DONE]\n\n";
        QTest::newRow("tool calls without tools offered") << StreamFixture::load("openai-tool-calls").body;
    }

    void emptyRepliesFail()
    {
        QFETCH(QByteArray, body);
        OpenAIHarness h;
        h.answer({ScriptedResponse::eventStream(body)});
        QCOMPARE(failureText(h.stream()), QString("The model returned an empty response. Try another model."));
    }

    void mangledStreamsNeverCrash()
    {
        // Every fixture with random bytes flipped, dropped or cut off: events are skipped or shown,
        // an error may be thrown, nothing else happens.
        QRandomGenerator random(17);
        // The seed is fixed, so a failing round comes up again on the next run. Three fixtures
        // with 300 rounds each make 900 damaged bodies.
        for (const char *name : {"openai-text", "openai-reasoning", "openai-tool-calls"}) {
            const QByteArray body = StreamFixture::load(name).body;
            for (int round = 0; round < 300; ++round) {
                // The upper bound of bounded() is excluded, so adding 1 lets the cut fall anywhere
                // from the empty body to the full one.
                QByteArray mangled = body.left(random.bounded(body.size() + 1));
                // Zero to seven bytes are replaced. The check for an empty array is needed because
                // there is no byte to index after a cut at 0.
                for (int flips = random.bounded(8); flips > 0 && !mangled.isEmpty(); --flips)
                    mangled[random.bounded(mangled.size())] = char(random.bounded(256));
                OpenAIStreamReader reader([](const QString &, bool) {}, NativeToolConfig{});
                StreamLineReader lines;
                lines.feed(mangled);
                try {
                    // A false result means that the reader wants no more lines. finish() follows
                    // in that case as well as when the lines run out, and either call may throw.
                    while (const auto line = lines.nextLine())
                        if (!reader.handleLine(*line))
                            break;
                    reader.finish();
                } catch (const UserFacingError &) {
                }
            }
        }
    }

    // Unlike a body that simply ends, a dropped connection is a transport error, even though two
    // whole events came before it. Those stay on show, and the half event after them adds nothing.
    void textBeforeACutIsKept()
    {
        OpenAIHarness h;
        ScriptedResponse cut = ScriptedResponse::eventStream(content("Partial ") + content("reply") + "data: {\"choi");
        cut.ending = ScriptedResponse::Ending::DropConnection;
        h.answer({cut});
        try {
            TaskRunner::run(h.stream());
            QFAIL("a cut stream must fail");
        } catch (const NetworkError &error) {
            QCOMPARE(error.kind(), NetworkError::Kind::Transport);
        }
        QCOMPARE(h.recorder.shown, QString("Partial reply"));
    }

    void endlessLineEndsTheReadAfterTheText()
    {
        // A server that sends one line without end and keeps the connection open.
        OpenAIHarness h;
        // The run of "a" is one byte over the limit before "data: " is even counted. Because the
        // connection stays open, a client that waited for the end of the line or of the body would
        // hang here.
        ScriptedResponse endless = ScriptedResponse::eventStream(
            content("Before") + "data: " + QByteArray(StreamLineReader::maxLineBytes + 1, 'a'));
        endless.ending = ScriptedResponse::Ending::KeepOpen;
        h.answer({endless});
        QCOMPARE(failureText(h.stream()), QString("The server sent a line that is too long."));
        QCOMPARE(h.recorder.shown, QString("Before"));
        QTRY_COMPARE(h.server.openConnections(), 0); // the endless answer is not left running
    }

    // The status is already 200 when the error arrives as an event, so its message is shown alone,
    // without "API error" and a status. Text before it stays and the event after it is not read.
    void errorInsideTheStreamFollowsTheText()
    {
        OpenAIHarness h;
        h.answer({ScriptedResponse::eventStream(content("Half an answer")
                                                + R"(data: {"error":{"message":"Overloaded","type":"server_error"}})" "\n\n"
                                                + content(" never shown"))});
        QCOMPARE(failureText(h.stream()), QString("Overloaded"));
        QCOMPARE(h.recorder.shown, QString("Half an answer"));
    }

    void cancelStopsTheReadAndTheTypewriterAtOnce()
    {
        OpenAIHarness h;
        ScriptedResponse open = ScriptedResponse::eventStream(content("first words"));
        open.ending = ScriptedResponse::Ending::KeepOpen;
        h.answer({open});

        QStringList shown;
        TypewriterStreamController paced(false, [&](const QString &text) { shown << text; });
        CancellationToken cancel;
        // The token ends the network read, and this connection passes the same cancellation on to
        // the typewriter.
        QObject::connect(cancel.signal(), &CancellationSignal::cancelled, [&] { paced.cancel(); });
        // Cancelled while the typewriter is still revealing the first words.
        CancelOnceReady canceller(cancel, [&] { return !shown.isEmpty(); });
        try {
            TaskRunner::run(API::streamOpenAICompatible(h.server.url("/v1"), "sk-test", "m1", history, paced, std::nullopt, cancel));
            QFAIL("a cancelled stream must fail");
        } catch (const NetworkError &error) {
            QVERIFY(error.isCancellation());
        }
        QVERIFY(canceller.cancelled());
        QVERIFY2(canceller.msSinceCancel() < CancelOnceReady::promptMs, qPrintable(QString::number(canceller.msSinceCancel())));
        QVERIFY(!paced.isTyping());
        // The callback's last text is the whole piece, although the cancellation came during the
        // reveal: what had been received is shown in full and not cut off.
        QCOMPARE(shown.last(), QString("first words"));
        // The server notices the closed connection a little later than the client, hence the
        // repeated check.
        QTRY_COMPARE(h.server.openConnections(), 0);
    }
};
OVRI_TEST(OpenAIClientTest);

#include "tst_openaiclient.moc"

/*
 * These tests run the Messages client against a scripted HTTP server and check both directions:
 * what the client sends and what it shows. A test scripts a reply through the harness, runs the
 * client's task to its end, then reads the recorder for shown text and the server's request list
 * for the body and headers. Replies come from fixtures or are assembled from small event builders.
 * Failures surface as exceptions from the task, compared by text or by type.
 */
#include "StreamClientHarness.h"
#include "providers/CustomProviderAPIService.h"
#include "providers/NetworkError.h"
#include "support/ScriptedHttpServer.h"
#include "support/TestMain.h"

#include <QJsonArray>

namespace API = CustomProviderAPIService;

namespace {
// Frames one server-sent event: the name repeats the JSON's own type, compact JSON keeps the
// payload on a single data line, and the blank line ends the event.
QByteArray anthropicEvent(const QJsonObject &event)
{
    return "event: " + event.value("type").toString().toUtf8() + "\ndata: "
        + QJsonDocument(event).toJson(QJsonDocument::Compact) + "\n\n";
}

QByteArray textDelta(const QString &text)
{
    return anthropicEvent({{"type", "content_block_delta"}, {"index", 0}, {"delta", QJsonObject{{"type", "text_delta"}, {"text", text}}}});
}

const QByteArray messageStop = anthropicEvent({{"type", "message_stop"}});

// Holds everything one run needs. The client writes into the recorder while it reads, so the
// harness has to outlive the task.
struct AnthropicHarness {
    ScriptedHttpServer server;
    RecordingTypewriter recorder;

    // The scripted path is the base URL given in stream() plus the "/messages" that the client
    // appends itself.
    void answer(QList<ScriptedResponse> answers) { server.script("POST", "/v1/messages", answers); }
    QCoro::Task<void> stream(QList<HistoryTurn> history = {{"user", "Hello", {}}}, CancellationToken cancel = {})
    {
        return API::streamAnthropicMessages(server.url("/v1"), "sk-ant", "claude-test", history, recorder.typewriter, cancel);
    }
    // Takes the latest request, so call it only after a run; with several runs it describes the
    // last one.
    QJsonObject sentBody() const { return server.requests().last().json(); }
};
} // namespace

// Each test function builds its own harness, so requests and shown text never carry over. Qt Test
// runs a function once per row of its _data partner.
class AnthropicClientTest : public QObject {
    Q_OBJECT
private slots:
    void scriptedStreamsShowTheirText_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<int>("pieceSize");
        // Pieces of three cut lines and any four-byte character apart, so the client has to join
        // bytes before it parses or decodes them.
        for (const char *name : {"anthropic-text", "anthropic-crlf", "anthropic-thinking"})
            for (int pieceSize : {0, 3})
                QTest::addRow("%s in pieces of %d", name, pieceSize) << QString(name) << pieceSize;
    }

    void scriptedStreamsShowTheirText()
    {
        QFETCH(QString, fixture);
        QFETCH(int, pieceSize);
        const StreamFixture stream = StreamFixture::load(fixture);
        AnthropicHarness h;
        h.answer({ScriptedResponse::eventStream(stream.body, pieceSize)});
        TaskRunner::run(h.stream());
        QCOMPARE(h.recorder.shown, stream.display);
        // The same list is expected for both piece sizes: appended pieces follow the stream's
        // events, not the way the bytes arrived. The family emoji, several code points joined,
        // must come as one piece.
        if (fixture == "anthropic-text")
            QCOMPARE(h.recorder.pieces, (QStringList{"Héllo", ", wörld ", "👨‍👩‍👧‍👦", "!"}));
    }

    void requestMapsTheHistory()
    {
        AnthropicHarness h;
        // This reply has no message_stop; the end of the body alone must also finish the run
        // without an error.
        h.answer({ScriptedResponse::eventStream(textDelta("ok"))});
        const HistoryImage png{"iVBOR", "image/png"};
        const HistoryImage jpeg{"/9j/", "image/jpeg"};
        // System turns stand at two places to show that they leave the message list and are joined
        // by a blank line, giving "A\n\nB". Images go ahead of their turn's text, a turn without
        // text keeps only its image, and the two user turns in a row stay separate messages.
        TaskRunner::run(h.stream({{"system", "A", {}},
                                  {"user", "describe", {png, jpeg}},
                                  {"system", "B", {}},
                                  {"assistant", "It is a cat.", {}},
                                  {"user", "", {png}},
                                  {"user", "and now?", {}}}));

        const RecordedRequest &request = h.server.requests().last();
        QCOMPARE(request.headers.value("x-api-key"), QByteArray("sk-ant"));
        QCOMPARE(request.headers.value("anthropic-version"), QByteArray("2023-06-01"));
        QCOMPARE(request.headers.value("content-type"), QByteArray("application/json"));
        // The key travels in x-api-key alone, not as a bearer token too.
        QVERIFY(!request.headers.contains("authorization"));
        const QJsonObject body = h.sentBody();
        QCOMPARE(body.value("model"), QJsonValue("claude-test"));
        QCOMPARE(body.value("max_tokens"), QJsonValue(4096));
        QCOMPARE(body.value("stream"), QJsonValue(true));
        QCOMPARE(body.value("system"), QJsonValue("A\n\nB"));
        const auto image = [](const HistoryImage &i) {
            return QJsonObject{{"type", "image"}, {"source", QJsonObject{{"type", "base64"}, {"media_type", i.mimeType}, {"data", i.base64}}}};
        };
        QCOMPARE(body.value("messages").toArray(),
                 (QJsonArray{QJsonObject{{"role", "user"}, {"content", QJsonArray{image(png), image(jpeg), QJsonObject{{"type", "text"}, {"text", "describe"}}}}},
                             QJsonObject{{"role", "assistant"}, {"content", "It is a cat."}},
                             QJsonObject{{"role", "user"}, {"content", QJsonArray{image(png)}}},
                             QJsonObject{{"role", "user"}, {"content", "and now?"}}}));
    }

    void blankTurnsAreLeftOut()
    {
        // The service answers 400 to an empty text block or a message without content.
        AnthropicHarness h;
        h.answer({ScriptedResponse::eventStream(textDelta("ok"))});
        // Four turns become three messages: the empty assistant turn goes, while the
        // whitespace-only user turn stays for its image but loses its text block.
        TaskRunner::run(h.stream({{"user", "Run it", {}}, {"assistant", "", {}}, {"user", "  \n", {{"iVBOR", "image/png"}}}, {"user", "again", {}}}));
        const QJsonArray messages = h.sentBody().value("messages").toArray();
        QCOMPARE(messages.size(), 3);
        QCOMPARE(messages[1].toObject().value("content").toArray().size(), 1); // the image alone
        QVERIFY(!h.sentBody().contains("system"));

        TaskRunner::run(h.stream({{"system", "", {}}, {"user", "Hi", {}}}));
        QVERIFY(!h.sentBody().contains("system")); // system texts that join to nothing
    }

    void endAndSkippedEvents()
    {
        AnthropicHarness h;
        // Broken JSON, an object without a type and a delta of another kind are passed over
        // without ending the read; text after message_stop is not shown.
        h.answer({ScriptedResponse::eventStream(
            "data: not json\n\n"
            "data: {\"no\":\"type\"}\n\n"
            + anthropicEvent({{"type", "content_block_delta"}, {"delta", QJsonObject{{"type", "input_json_delta"}, {"partial_json", "{}"}}}})
            + textDelta("shown") + messageStop + textDelta(" after the end"))});
        TaskRunner::run(h.stream());
        QCOMPARE(h.recorder.shown, QString("shown"));
    }

    void emptyTextDeltasStillCountAsAReply()
    {
        AnthropicHarness h;
        // One text delta, even an empty one, makes this a reply. Without any, the run fails, as
        // emptyRepliesFail checks.
        h.answer({ScriptedResponse::eventStream(textDelta("") + messageStop)});
        TaskRunner::run(h.stream());
        QCOMPARE(h.recorder.shown, QString());
    }

    void emptyRepliesFail_data()
    {
        QTest::addColumn<QByteArray>("body");
        // A thinking delta does not count as text, so a properly ended stream can still be an
        // empty reply.
        QTest::newRow("thinking only") << anthropicEvent({{"type", "content_block_delta"}, {"delta", QJsonObject{{"type", "thinking_delta"}, {"thinking", "hmm"}}}})
                                              + messageStop;
        QTest::newRow("nothing") << QByteArray();
    }

    void emptyRepliesFail()
    {
        QFETCH(QByteArray, body);
        AnthropicHarness h;
        h.answer({ScriptedResponse::eventStream(body)});
        QCOMPARE(failureText(h.stream()), QString("The model returned an empty response. Try another model."));
    }

    void httpErrorsAreNotRetried_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::newRow("401") << 401 << "API error (401): invalid x-api-key";
        QTest::newRow("503") << 503 << QString::fromUtf8("API error (503): invalid x-api-key\n\nThis usually means the provider is having a "
                                                         "temporary problem with this model — not something on your end. Try again in a "
                                                         "moment, or switch to a different model from the menu above.");
    }

    void httpErrorsAreNotRetried()
    {
        QFETCH(int, status);
        QFETCH(QString, text);
        AnthropicHarness h;
        // Both rows get the same body, so the differing texts come from the status alone: 503 adds
        // the advice to the service's message.
        h.answer({ScriptedResponse::json(status, R"({"type":"error","error":{"type":"authentication_error","message":"invalid x-api-key"}})")});
        QCOMPARE(failureText(h.stream()), text);
        // Exactly one request, even for 503, which is often treated as worth retrying.
        QCOMPARE(h.server.requests().size(), 1);
    }

    void errorEventFollowsTheText()
    {
        AnthropicHarness h;
        // The error arrives inside a stream already under way, so its message is shown without an
        // "API error" prefix and the text before it stays.
        h.answer({ScriptedResponse::eventStream(textDelta("Begun")
                                                + anthropicEvent({{"type", "error"}, {"error", QJsonObject{{"type", "overloaded_error"}, {"message", "Overloaded"}}}}))});
        QCOMPARE(failureText(h.stream()), QString("Overloaded"));
        QCOMPARE(h.recorder.shown, QString("Begun"));
    }

    void textBeforeACutIsKept()
    {
        AnthropicHarness h;
        // The delta is complete, blank line included, before the connection drops; the failure
        // must not take back what was shown.
        ScriptedResponse cut = ScriptedResponse::eventStream(textDelta("So far"), 4);
        cut.ending = ScriptedResponse::Ending::DropConnection;
        h.answer({cut});
        QVERIFY_THROWS_EXCEPTION(NetworkError, TaskRunner::run(h.stream()));
        QCOMPARE(h.recorder.shown, QString("So far"));
    }

    void cancelStopsTheReadAtOnce()
    {
        AnthropicHarness h;
        ScriptedResponse open = ScriptedResponse::eventStream(textDelta("waiting"));
        // With the connection held open and no end event, the cancellation is what ends this read.
        open.ending = ScriptedResponse::Ending::KeepOpen;
        h.answer({open});
        CancellationToken cancel;
        // Created before the run because its timer fires in the event loop that the run turns. It
        // cancels its own copy of the token, which must reach the copy handed to the client.
        CancelOnceReady canceller(cancel, [&] { return h.recorder.shown == "waiting"; });
        try {
            TaskRunner::run(h.stream({{"user", "Hello", {}}}, cancel));
            QFAIL("a cancelled stream must fail");
        } catch (const NetworkError &error) {
            QVERIFY(error.isCancellation());
        }
        // Checked first, since the elapsed time means nothing if the timer was never started.
        QVERIFY(canceller.cancelled());
        QVERIFY2(canceller.msSinceCancel() < CancelOnceReady::promptMs, qPrintable(QString::number(canceller.msSinceCancel())));
        QCOMPARE(h.recorder.shown, QString("waiting"));
    }
};
OVRI_TEST(AnthropicClientTest);

#include "tst_anthropicclient.moc"

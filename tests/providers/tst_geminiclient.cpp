/*
 * Runs the Gemini streaming client against a scripted local HTTP server and checks both directions
 * of the exchange. A test first scripts an answer with answer(), then runs the task from stream(),
 * and finally compares the text collected by the recorder or the request the server saw. Failures
 * are read as text through failureText() or caught as NetworkError. Covered are event parsing, the
 * mapping of history turns to request contents, where the API key may appear, and what happens on
 * errors, cuts and cancellation.
 */
#include "StreamClientHarness.h"
#include "providers/CustomProviderAPIService.h"
#include "providers/NetworkError.h"
#include "support/ScriptedHttpServer.h"
#include "support/TestMain.h"

#include <QJsonArray>

namespace API = CustomProviderAPIService;

namespace {
// A recognisable value shared by the tests, so that requests and error texts can be searched for
// it.
const QString key = "AIzaSECRET-gemini-key";
const QString streamPath = "/v1beta/models/gemini-test:streamGenerateContent";

// Builds one server-sent event with the parts inside the first candidate's content. The blank line
// at the end closes the event; without it the reader would still be waiting for more of the same
// one.
QByteArray geminiEvent(const QJsonArray &parts)
{
    const QJsonObject event{{"candidates", QJsonArray{QJsonObject{{"content", QJsonObject{{"parts", parts}, {"role", "model"}}}}}}};
    return "data: " + QJsonDocument(event).toJson(QJsonDocument::Compact) + "\r\n\r\n";
}

QByteArray textEvent(const QString &text)
{
    return geminiEvent({QJsonObject{{"text", text}}});
}

QJsonObject text(const QString &t)
{
    return {{"text", t}};
}

struct GeminiHarness {
    ScriptedHttpServer server;
    RecordingTypewriter recorder;

    // Must be called before stream(), and the path has to match the one the client builds, model
    // name included.
    void answer(QList<ScriptedResponse> answers, const QString &path = streamPath) { server.script("POST", path, answers); }
    // Hands back the service's task without running it to its end, so the caller can choose
    // between TaskRunner::run and failureText(). An empty base means the harness's own server.
    QCoro::Task<void> stream(QList<HistoryTurn> history = {{"user", "Hello", {}}}, QUrl base = {}, QString model = "gemini-test",
                             CancellationToken cancel = {})
    {
        return API::streamGoogleGemini(base.isEmpty() ? server.url("/v1beta") : base, key, model, history, recorder.typewriter, cancel);
    }
    QJsonArray sentContents() const { return server.requests().last().json().value("contents").toArray(); }
};
} // namespace

class GeminiClientTest : public QObject {
    Q_OBJECT
private slots:
    void scriptedStreamsShowTheFirstPart_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<int>("pieceSize");
        // Three fixtures times two piece sizes give six rows. Pieces of 2 split lines and JSON in
        // the middle, so the client has to put them together again before parsing.
        for (const char *name : {"gemini-text", "gemini-crlf", "gemini-two-parts"})
            for (int pieceSize : {0, 2})
                QTest::addRow("%s in pieces of %d", name, pieceSize) << QString(name) << pieceSize;
    }

    void scriptedStreamsShowTheFirstPart()
    {
        QFETCH(QString, fixture);
        QFETCH(int, pieceSize);
        const StreamFixture stream = StreamFixture::load(fixture);
        GeminiHarness h;
        h.answer({ScriptedResponse::eventStream(stream.body, pieceSize)});
        TaskRunner::run(h.stream());
        QCOMPARE(h.recorder.shown, stream.display);
    }

    void keyTravelsInTheHeaderOnly()
    {
        GeminiHarness h;
        h.answer({ScriptedResponse::eventStream(textEvent("ok"))});
        // The trailing slash and the old query are traps: the path must not get a double slash,
        // and neither key=old nor x=1 may survive.
        QUrl base = h.server.url("/v1beta/");
        base.setQuery("key=old&x=1");
        TaskRunner::run(h.stream({{"user", "Hello", {}}}, base));

        const RecordedRequest &request = h.server.requests().last();
        QCOMPARE(request.path(), streamPath);
        QCOMPARE(request.query().toString(), QString("alt=sse")); // the base address's query is replaced
        QCOMPARE(request.headers.value("x-goog-api-key"), key.toUtf8());
        QCOMPARE(request.headers.value("content-type"), QByteArray("application/json"));
        QVERIFY(!request.target.contains(key.toUtf8()));
        QVERIFY(!request.body.contains(key.toUtf8()));
    }

    void keyAppearsInNoErrorText()
    {
        GeminiHarness h;
        h.answer({ScriptedResponse::json(400, R"({"error":{"code":400,"message":"API key not valid. Please pass a valid API key.","status":"INVALID_ARGUMENT"}})")});
        // The shown text joins the HTTP status with the message from the JSON body; the status
        // word INVALID_ARGUMENT is left out.
        QCOMPARE(failureText(h.stream()), QString("API error (400): API key not valid. Please pass a valid API key."));
        QCOMPARE(h.server.requests().size(), 1);

        // The address is taken while the server listens and used after it has stopped, so the
        // connection fails and the error text comes from the transport, which might quote the
        // request.
        ScriptedHttpServer gone;
        const QUrl unreachable = gone.url("/v1beta");
        gone.stopListening();
        const QString transport = failureText(h.stream({{"user", "Hello", {}}}, unreachable));
        // An empty text would contain no key either, so it has to be ruled out first.
        QVERIFY(!transport.isEmpty());
        QVERIFY(!transport.contains(key));
    }

    void modelIdWithSlashStaysAPath()
    {
        GeminiHarness h;
        // The answer is scripted for the literal slash only; a client that percent-encoded it
        // would ask for another path and not get this reply.
        h.answer({ScriptedResponse::eventStream(textEvent("ok"))}, "/v1beta/models/tunedModels/mine:streamGenerateContent");
        TaskRunner::run(h.stream({{"user", "Hello", {}}}, {}, "tunedModels/mine"));
        QCOMPARE(h.recorder.shown, QString("ok"));
    }

    void historyMapping_data()
    {
        QTest::addColumn<QList<HistoryTurn>>("history");
        QTest::addColumn<QJsonArray>("contents");
        const HistoryImage png{"iVBOR", "image/png"};
        const QJsonObject inline_{{"inline_data", QJsonObject{{"mime_type", "image/png"}, {"data", "iVBOR"}}}};
        // System turns have no entry of their own: their texts are joined by blank lines and put
        // in front of the next turn's text, in one part.
        QTest::newRow("system before the first user turn")
            << QList<HistoryTurn>{{"system", "Be kind.", {}}, {"system", "Be brief.", {}}, {"user", "Hi", {}}}
            << QJsonArray{QJsonObject{{"role", "user"}, {"parts", QJsonArray{text("Be kind.\n\nBe brief.\n\nHi")}}}};
        // The system text goes to whichever turn comes next, even an assistant turn, whose role is
        // sent as "model".
        QTest::newRow("system before a model turn")
            << QList<HistoryTurn>{{"system", "S", {}}, {"assistant", "Earlier answer", {}}, {"user", "Next", {}}}
            << QJsonArray{QJsonObject{{"role", "model"}, {"parts", QJsonArray{text("S\n\nEarlier answer")}}},
                          QJsonObject{{"role", "user"}, {"parts", QJsonArray{text("Next")}}}};
        // With no turn to attach to, the system text is dropped and contents is empty, yet the
        // request is still sent.
        QTest::newRow("system turns only") << QList<HistoryTurn>{{"system", "S", {}}} << QJsonArray{};
        QTest::newRow("image after the text")
            << QList<HistoryTurn>{{"user", "What is it?", {png}}}
            << QJsonArray{QJsonObject{{"role", "user"}, {"parts", QJsonArray{text("What is it?"), inline_}}}};
        // The service answers 400 to empty text parts and to turns without parts.
        QTest::newRow("image without text has no text part")
            << QList<HistoryTurn>{{"user", "", {png}}}
            << QJsonArray{QJsonObject{{"role", "user"}, {"parts", QJsonArray{inline_}}}};
        // The user text is empty, so the system text becomes a text part by itself, ahead of the
        // image.
        QTest::newRow("system text before an image-only turn")
            << QList<HistoryTurn>{{"system", "S", {}}, {"user", "", {png}}}
            << QJsonArray{QJsonObject{{"role", "user"}, {"parts", QJsonArray{text("S"), inline_}}}};
        // Whitespace alone counts as blank too. The two user turns left over become neighbours but
        // are not merged.
        QTest::newRow("blank turns are left out")
            << QList<HistoryTurn>{{"user", "Go", {}}, {"assistant", "", {}}, {"user", " \n", {}}, {"user", "Tool results", {}}}
            << QJsonArray{QJsonObject{{"role", "user"}, {"parts", QJsonArray{text("Go")}}},
                          QJsonObject{{"role", "user"}, {"parts", QJsonArray{text("Tool results")}}}};
    }

    void historyMapping()
    {
        QFETCH(QList<HistoryTurn>, history);
        QFETCH(QJsonArray, contents);
        GeminiHarness h;
        h.answer({ScriptedResponse::eventStream(textEvent("ok"))});
        TaskRunner::run(h.stream(history));
        QCOMPARE(h.sentContents(), contents);
        // No other top-level field may be sent, so system text can reach the service only through
        // contents.
        QCOMPARE(h.server.requests().last().json().keys(), QStringList{"contents"});
    }

    void emptyTextPartsStillCountAsAReply()
    {
        GeminiHarness h;
        // A text part that is present but empty is a valid reply, so the run must not throw. The
        // next test has no text part at all and does fail.
        h.answer({ScriptedResponse::eventStream(textEvent(""))});
        TaskRunner::run(h.stream());
        QCOMPARE(h.recorder.shown, QString());
    }

    void eventsWithoutCandidateTextAreSkipped()
    {
        GeminiHarness h;
        // Four events that yield nothing: no candidates field, an empty list, a part without text,
        // and broken JSON. None stops the reading; the error comes once the stream has ended
        // without text.
        h.answer({ScriptedResponse::eventStream(
            "data: {\"promptFeedback\":{\"blockReason\":\"SAFETY\"}}\r\n\r\n"
            "data: {\"candidates\":[]}\r\n\r\n"
            "data: {\"candidates\":[{\"content\":{\"parts\":[{\"inlineData\":{}}]}}]}\r\n\r\n"
            "data: {broken\r\n\r\n")});
        QCOMPARE(failureText(h.stream()), QString("The model returned an empty response. Try another model."));
    }

    void serverErrorsAreNotRetried()
    {
        GeminiHarness h;
        h.answer({ScriptedResponse::json(503, R"({"error":{"code":503,"message":"The model is overloaded."}})")});
        // Only the beginning is compared, as a longer explanation follows the server's message.
        QVERIFY(failureText(h.stream()).startsWith("API error (503): The model is overloaded.\n\nThis usually means"));
        QCOMPARE(h.server.requests().size(), 1);
    }

    void textBeforeACutIsKept()
    {
        GeminiHarness h;
        // Two complete events, then one cut off inside its JSON. The fragment is discarded, the
        // finished texts stay on display, and the caller still gets a NetworkError.
        ScriptedResponse cut = ScriptedResponse::eventStream(textEvent("Some") + textEvent(" text") + "data: {\"cand");
        cut.ending = ScriptedResponse::Ending::DropConnection;
        h.answer({cut});
        QVERIFY_THROWS_EXCEPTION(NetworkError, TaskRunner::run(h.stream()));
        QCOMPARE(h.recorder.shown, QString("Some text"));
    }

    void cancelStopsTheReadAtOnce()
    {
        GeminiHarness h;
        ScriptedResponse open = ScriptedResponse::eventStream(textEvent("waiting"));
        // The server leaves the connection open after one event, so it is the cancellation, not
        // the end of the reply, that finishes the run.
        open.ending = ScriptedResponse::Ending::KeepOpen;
        h.answer({open});
        CancellationToken cancel;
        // Waits until the first text is shown, so the cancel hits a read in progress and not a
        // request that has yet to start.
        CancelOnceReady canceller(cancel, [&] { return h.recorder.shown == "waiting"; });
        QVERIFY_THROWS_EXCEPTION(NetworkError, TaskRunner::run(h.stream({{"user", "Hello", {}}}, {}, "gemini-test", cancel)));
        QVERIFY(canceller.cancelled());
        // The time limit tells a prompt stop from one that merely happens later, for instance
        // through a timeout.
        QVERIFY2(canceller.msSinceCancel() < CancelOnceReady::promptMs, qPrintable(QString::number(canceller.msSinceCancel())));
        QCOMPARE(h.recorder.shown, QString("waiting"));
    }
};
OVRI_TEST(GeminiClientTest);

#include "tst_geminiclient.moc"

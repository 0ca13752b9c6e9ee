#include "StreamClientHarness.h"
#include "providers/CustomProviderAPIService.h"
#include "providers/HttpStream.h"
#include "providers/NetworkError.h"
#include "support/ScriptedHttpServer.h"
#include "support/ServiceStreams.h"
#include "support/TestMain.h"

#include <QJsonArray>
#include <QThreadPool>

namespace API = CustomProviderAPIService;

namespace {

const QList<HistoryTurn> history{{"user", "Hello", {}}};

// About `bytes` bytes of reply text, with line breaks and characters beyond ASCII.
QString longDelta(qsizetype bytes)
{
    const QString sample = longReplyDeltas(200).join(QString());
    QString text;
    while (text.toUtf8().size() < bytes)
        text += sample;
    return text;
}

QCoro::Task<void> streamFrom(StreamFormat format, const ScriptedHttpServer &server, TypewriterStreamController &typewriter,
                             CancellationToken cancel = {})
{
    switch (format) {
    case StreamFormat::openAI:
        return API::streamOpenAICompatible(server.url("/v1"), "sk-test", "bench-model", history, typewriter,
                                           std::nullopt, cancel);
    case StreamFormat::anthropic:
        return API::streamAnthropicMessages(server.url("/v1"), "sk-ant-test", "bench-model", history,
                                            typewriter, cancel);
    case StreamFormat::gemini:
        return API::streamGoogleGemini(server.url("/v1beta"), "gm-test", "bench-model", history, typewriter,
                                       cancel);
    }
    Q_UNREACHABLE();
}

QByteArray openAIContent(const QString &text)
{
    const QJsonObject chunk{{"choices", QJsonArray{QJsonObject{{"index", 0}, {"delta", QJsonObject{{"content", text}}}}}}};
    return "data: " + QJsonDocument(chunk).toJson(QJsonDocument::Compact) + "\n\n";
}

} // namespace

// Lines longer than HttpStream::linesReadInPassingBytes are read off the window's thread; the reply must come
// out the same, whole and in order, as when every line is read in passing.
class LongStreamLinesTest : public QObject {
    Q_OBJECT
private slots:
    void longDeltasAmongShortOnesArriveWholeAndInOrder_data()
    {
        QTest::addColumn<int>("formatIndex");
        QTest::addColumn<int>("pieceSize");
        const QList<std::pair<const char *, StreamFormat>> formats{
            {"openai", StreamFormat::openAI}, {"anthropic", StreamFormat::anthropic}, {"gemini", StreamFormat::gemini}};
        for (const auto &[name, format] : formats)
            for (int pieceSize : {0, 7001})
                QTest::addRow("%s in pieces of %d", name, pieceSize) << int(format) << pieceSize;
    }

    void longDeltasAmongShortOnesArriveWholeAndInOrder()
    {
        QFETCH(int, formatIndex);
        const auto format = StreamFormat(formatIndex);
        QFETCH(int, pieceSize);
        const QString large = longDelta(200 * 1024);
        const QStringList deltas{large, "a", " short", " one", longDelta(70 * 1024) + "é", "\n\n", large, "end"};
        ScriptedHttpServer server;
        server.script("POST", serviceStreamPath(format),
                      {ScriptedResponse::eventStream(serviceStream(format, deltas).body, pieceSize)});
        RecordingTypewriter recorder;
        TaskRunner::run(streamFrom(format, server, recorder.typewriter));
        QCOMPARE(recorder.pieces.size(), deltas.size());
        for (qsizetype i = 0; i < deltas.size(); ++i)
            QVERIFY2(recorder.pieces[i] == deltas[i], qPrintable(QString::number(i)));
    }

    void aLongErrorEventEndsTheReplyAfterItsText()
    {
        ScriptedHttpServer server;
        const QJsonObject error{{"error", QJsonObject{{"message", "Overloaded " + longDelta(100 * 1024)}, {"type", "server_error"}}}};
        const QByteArray errorJson = QJsonDocument(error).toJson(QJsonDocument::Compact);
        server.script("POST", serviceStreamPath(StreamFormat::openAI),
                      {ScriptedResponse::eventStream(openAIContent("Half an answer") + "data: " + errorJson + "\n\n"
                                                     + openAIContent(" never shown"))});
        RecordingTypewriter recorder;
        const QString failure = failureText(streamFrom(StreamFormat::openAI, server, recorder.typewriter));
        // The service's error, as the client's own: not lost on the worker that read its line.
        QVERIFY2(failure.startsWith("Overloaded "), qPrintable(failure.left(200)));
        QCOMPARE(recorder.shown, QString("Half an answer"));
    }

    // Stopped while a long line is read on a worker: the read ends as cancelled once the worker is done, and
    // nothing of that line is shown.
    void stopWhileALongLineIsReadEndsTheRead()
    {
        ScriptedHttpServer server;
        ScriptedResponse open = ScriptedResponse::eventStream(openAIContent("first words") + openAIContent(longDelta(4 * 1024 * 1024)));
        open.ending = ScriptedResponse::Ending::KeepOpen;
        server.script("POST", serviceStreamPath(StreamFormat::openAI), {open});
        RecordingTypewriter recorder;
        CancellationToken cancel;
        CancelOnceReady canceller(cancel, [&] {
            return !recorder.shown.isEmpty() && QThreadPool::globalInstance()->activeThreadCount() > 0;
        });
        try {
            TaskRunner::run(streamFrom(StreamFormat::openAI, server, recorder.typewriter, cancel));
            QFAIL("a cancelled stream must fail");
        } catch (const NetworkError &error) {
            QVERIFY(error.isCancellation());
        }
        QVERIFY(canceller.cancelled());
        QCOMPARE(recorder.shown, QString("first words"));
        QTRY_COMPARE(server.openConnections(), 0);
    }
};
OVRI_TEST(LongStreamLinesTest);

#include "tst_longstreamlines.moc"

#include "core/ErrorAnswerText.h"
#include "providers/HttpStream.h"
#include "providers/NetworkError.h"
#include "providers/ProviderRequests.h"
#include "support/ScriptedHttpServer.h"
#include "support/TaskRunner.h"
#include "support/TestMain.h"

#include <QTest>

using namespace std::chrono_literals;
Q_DECLARE_METATYPE(ScriptedResponse)

namespace {

// A body of `pieces` pieces of `piece`, `pause` apart, on a stream that never ends by itself.
ScriptedResponse dripping(const QByteArray &piece, int pieces, std::chrono::milliseconds pause)
{
    ScriptedResponse answer = ScriptedResponse::eventStream({});
    answer.pieces = QList<QByteArray>(pieces, piece);
    answer.pause = pause;
    answer.ending = ScriptedResponse::Ending::KeepOpen;
    return answer;
}

// Reads the whole body of a streamed POST whose transfer time-out is one second.
QCoro::Task<qsizetype> readBody(QUrl url)
{
    auto opening = HttpStream::open(ProviderRequests::jsonPost(url, {}, 1)); // named, as below
    auto stream = co_await opening;
    qsizetype bytes = 0;
    co_await stream->readLines([&bytes](QByteArrayView line) {
        bytes += line.size();
        return !line.startsWith("data: [DONE]");
    });
    co_return bytes;
}

QCoro::Task<HttpStream::BodyStart> readErrorAnswer(QUrl url)
{
    // Named tasks: GCC 12 mishandles temporaries inside a co_await expression.
    auto opening = HttpStream::open(HttpRequest{keyedRequest(url, 30), "POST", "{}"});
    auto stream = co_await opening;
    auto reading = stream->readErrorAnswer();
    co_return co_await reading;
}

} // namespace

class AnswerBoundsTest : public QObject {
    Q_OBJECT
private slots:
    // An answer that keeps sending less than anyone could read ends at its time-out, as a silent one does;
    // one that keeps a readable pace goes on past it.
    void aDrippingAnswerEndsAtItsTimeOut_data()
    {
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::addColumn<bool>("endsTimedOut");
        QTest::newRow("a byte every 100 ms") << dripping(":", 600, 100ms) << true;
        QTest::newRow("silence") << dripping("data: {}\n\n", 1, 0ms) << true;
        ScriptedResponse steady = dripping(": " + QByteArray(300, 'x') + "\n", 15, 200ms);
        steady.pieces << "data: [DONE]\n\n";
        QTest::newRow("300 bytes every 200 ms for 3 s") << steady << false;
    }
    void aDrippingAnswerEndsAtItsTimeOut()
    {
        QFETCH(ScriptedResponse, answer);
        QFETCH(bool, endsTimedOut);
        ScriptedHttpServer server;
        server.script("POST", "/v1/chat/completions", {answer});
        try {
            const qsizetype bytes = TaskRunner::run(readBody(server.url("/v1/chat/completions")));
            QVERIFY2(!endsTimedOut, "the answer was read to its end");
            QCOMPARE(bytes, 15 * 302 + 12);
        } catch (const NetworkError &error) {
            QVERIFY2(endsTimedOut, qPrintable(error.text()));
            QCOMPARE(error.kind(), NetworkError::Kind::TimedOut);
            QCOMPARE(error.text(), "The request timed out.");
        }
    }

    // Of an error answer only its beginning is read, ending on a whole character; the rest is left unread.
    void anErrorAnswerIsReadToItsBeginning()
    {
        ScriptedHttpServer server;
        const QByteArray page = QByteArray(ErrorAnswerText::readBytes - 1, 'x') + "é" + QByteArray(8 * 1024 * 1024, 'y');
        server.script("POST", "/long", {ScriptedResponse::text(400, page).inPieces(64 * 1024)});
        server.script("POST", "/short", {ScriptedResponse::text(400, "no such model")});
        const HttpStream::BodyStart start = TaskRunner::run(readErrorAnswer(server.url("/long")));
        QVERIFY(start.cut);
        QCOMPARE(start.bytes, QByteArray(ErrorAnswerText::readBytes - 1, 'x')); // "é" would be cut in two
        const HttpStream::BodyStart whole = TaskRunner::run(readErrorAnswer(server.url("/short")));
        QVERIFY(!whole.cut);
        QCOMPARE(whole.bytes, "no such model");
    }
};
OVRI_TEST(AnswerBoundsTest);

#include "tst_answerbounds.moc"

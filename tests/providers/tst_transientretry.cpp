/*
 * Runs TransientHTTPRetry against scripted loopback servers and checks which outcomes are tried
 * again, how long it pauses, and how a body is read. A test scripts a path, records or replaces
 * the pause between attempts, then drives the coroutine to its end through TaskRunner, where
 * failures surface as NetworkError. The recorder or replaced wait must be in place before the
 * request runs. sendData yields the status with the whole body, while send yields a stream that
 * the caller reads itself.
 */
#include "providers/NetworkError.h"
#include "providers/TransientHTTPRetry.h"
#include "support/RecordedRetryWaits.h"
#include "support/ScriptedHttpServer.h"
#include "support/TaskRunner.h"
#include "support/TestMain.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

using namespace std::chrono_literals;
using Waits = QList<std::chrono::milliseconds>;

namespace {
HttpRequest postTo(const QUrl &url)
{
    return HttpRequest{keyedRequest(url, 120), "POST", "{}"};
}

ScriptedResponse status(int code)
{
    return ScriptedResponse::text(code, "answer " + QByteArray::number(code));
}
} // namespace

class TransientRetryTest : public QObject {
    Q_OBJECT
private slots:
    // Rows with a single 503 still expect five or seven requests, so the last scripted answer must
    // go on being served once the list runs out.
    void waitsAndAttempts_data()
    {
        QTest::addColumn<QList<int>>("statuses"); // the server's answers in turn
        QTest::addColumn<int>("maxAttempts");
        QTest::addColumn<Waits>("waits");
        QTest::addColumn<int>("finalStatus");
        QTest::newRow("502 then 200") << QList<int>{502, 200} << 5 << Waits{400ms} << 200;
        // The pause doubles after each failed attempt, and nothing is waited after the last: five
        // attempts make four pauses.
        QTest::newRow("503 five times") << QList<int>{503} << 5 << Waits{400ms, 800ms, 1600ms, 3200ms} << 503;
        QTest::newRow("504 then 503 then 200") << QList<int>{504, 503, 200} << 5 << Waits{400ms, 800ms} << 200;
        // This failure comes back after one request; the 200 scripted behind it would show as the
        // final status if it were tried again.
        QTest::newRow("500 is final") << QList<int>{500, 200} << 5 << Waits{} << 500;
        QTest::newRow("429 is final") << QList<int>{429, 200} << 5 << Waits{} << 429;
        QTest::newRow("404 is final") << QList<int>{404, 200} << 5 << Waits{} << 404;
        // Limits below 1 still send the request once, so the caller gets an answer and no pause is
        // made.
        QTest::newRow("0 attempts") << QList<int>{503, 200} << 0 << Waits{} << 503;
        QTest::newRow("-3 attempts") << QList<int>{503, 200} << -3 << Waits{} << 503;
        QTest::newRow("1 attempt") << QList<int>{503, 200} << 1 << Waits{} << 503;
        // Doubling stops at 3200 ms: the fourth, fifth and sixth pauses are the same length.
        QTest::newRow("7 attempts") << QList<int>{503} << 7 << Waits{400ms, 800ms, 1600ms, 3200ms, 3200ms, 3200ms} << 503;
    }

    void waitsAndAttempts()
    {
        QFETCH(QList<int>, statuses);
        QFETCH(int, maxAttempts);
        QFETCH(Waits, waits);
        QFETCH(int, finalStatus);
        ScriptedHttpServer server;
        QList<ScriptedResponse> answers;
        for (int code : statuses)
            answers << status(code);
        server.script("POST", "/v1/chat/completions", answers);
        RecordedRetryWaits recorded;

        auto response = TaskRunner::run(TransientHTTPRetry::sendData(postTo(server.url("/v1/chat/completions")), maxAttempts));
        QCOMPARE(response.status, finalStatus);
        QCOMPARE(response.body, "answer " + QByteArray::number(finalStatus)); // the last answer's body is readable
        QCOMPARE(recorded.waits(), waits);
        QCOMPARE(server.requests().size(), waits.size() + 1);
        for (const RecordedRequest &request : server.requests())
            QCOMPARE(request.body, QByteArray("{}")); // every attempt is the same request
    }

    void transportFailureEndsTheRetries()
    {
        ScriptedHttpServer server;
        server.script("POST", "/v1/x", {status(504)});
        // The callback closes the port during the first pause, after the 504 has arrived, so the
        // second attempt is refused. That refusal is thrown in place of the 504, with no further
        // pause although attempts remain.
        RecordedRetryWaits recorded([&server] { server.stopListening(); });
        try {
            TaskRunner::run(TransientHTTPRetry::send(postTo(server.url("/v1/x")), 5));
            QFAIL("a refused connection must be thrown");
        } catch (const NetworkError &error) {
            QCOMPARE(error.kind(), NetworkError::Kind::Transport);
        }
        QCOMPARE(recorded.waits(), Waits{400ms});
        QCOMPARE(server.requests().size(), 1);
    }

    void refusedConnectionIsThrownAtOnce()
    {
        QUrl nowhere;
        {
            // Leaving this block destroys the server, so nothing listens on its port when the
            // request is sent.
            ScriptedHttpServer gone;
            nowhere = gone.url("/v1/x");
        }
        RecordedRetryWaits recorded;
        QVERIFY_THROWS_EXCEPTION(NetworkError, TaskRunner::run(TransientHTTPRetry::send(postTo(nowhere), 5)));
        QVERIFY(recorded.waits().isEmpty());
    }

    void cancellingDuringARealWaitEndsAtOnce()
    {
        ScriptedHttpServer server;
        server.script("POST", "/v1/x", {status(503)});
        CancellationToken cancel;
        // The real wait, cancelled as soon as it has begun.
        QElapsedTimer sinceCancel;
        // replaceWait returns the wait it displaces. The empty one put in here is overwritten by
        // the next call, before a request runs.
        TransientHTTPRetry::Wait realWait = TransientHTTPRetry::replaceWait({});
        TransientHTTPRetry::replaceWait([&](std::chrono::milliseconds wait, CancellationToken token) {
            // The zero timer fires once control is back in the event loop, by which time realWait
            // has been entered; cancelling directly here would come before the wait began.
            QTimer::singleShot(0, [&] {
                sinceCancel.start();
                cancel.cancel();
            });
            return realWait(wait, token);
        });
        // The replacement refers to locals of this test, and a failed check returns early, so the
        // real wait is put back on every way out.
        const auto restore = qScopeGuard([&] { TransientHTTPRetry::replaceWait(realWait); });
        try {
            TaskRunner::run(TransientHTTPRetry::send(postTo(server.url("/v1/x")), 5, cancel));
            QFAIL("a cancelled request must be thrown");
        } catch (const NetworkError &error) {
            QVERIFY(error.isCancellation());
        }
        // Shows that the timer did run; otherwise the elapsed time below would mean nothing.
        QVERIFY(sinceCancel.isValid());
        // Before the first wait would have run out.
        QVERIFY2(sinceCancel.elapsed() < TransientHTTPRetry::waitAfterAttempt(1).count(),
                 qPrintable(QString::number(sinceCancel.elapsed())));
        QCOMPARE(server.requests().size(), 1);
    }

    void streamHandsOutBytesBeforeACut()
    {
        ScriptedHttpServer server;
        ScriptedResponse cut = ScriptedResponse::eventStream("data: one\n\ndata: tw");
        cut.ending = ScriptedResponse::Ending::DropConnection;
        server.script("POST", "/v1/x", {cut});
        // The coroutine reaches its captures through the lambda object, so read is a named local
        // that outlives the run; a temporary lambda could be gone when the coroutine resumes.
        auto read = [&]() -> QCoro::Task<QByteArray> {
            auto stream = co_await TransientHTTPRetry::send(postTo(server.url("/v1/x")), 5);
            QByteArray received;
            try {
                // An empty result marks the proper end of the body, while a dropped connection
                // throws, so the suffix tells the two apart.
                while (auto piece = co_await stream->readPiece())
                    received += *piece;
            } catch (const NetworkError &) {
                co_return received + "|cut";
            }
            co_return received + "|complete";
        };
        QCOMPARE(TaskRunner::run(read()), QByteArray("data: one\n\ndata: tw|cut"));
    }

    void aBodySentAtOnceIsReadInBoundedPieces()
    {
        ScriptedHttpServer server;
        QByteArray body;
        for (int line = 0; body.size() < 8 * 1024 * 1024; ++line)
            body += "data: {\"n\":" + QByteArray::number(line) + "}\n\n";
        server.script("POST", "/v1/x", {ScriptedResponse::eventStream(body)});
        auto read = [&]() -> QCoro::Task<QList<QByteArray>> {
            auto stream = co_await TransientHTTPRetry::send(postTo(server.url("/v1/x")), 5);
            QList<QByteArray> pieces;
            while (auto piece = co_await stream->readPiece())
                pieces << *piece;
            co_return pieces;
        };
        const QList<QByteArray> pieces = TaskRunner::run(read());
        QCOMPARE(pieces.join(), body);
        for (const QByteArray &piece : pieces)
            QVERIFY(piece.size() <= HttpStream::maxPieceBytes);
    }

    void endlessBodyIsNotReadWhole()
    {
        // A server that never ends its answer: the read stops at the limit instead of filling the memory.
        ScriptedHttpServer server;
        // A 500 is not retried, so send hands this stream over. Its 4096 bytes pass the 1024 given
        // to readAll, which has to fail on the count because the connection stays open and no end
        // arrives.
        ScriptedResponse endless = ScriptedResponse::text(500, QByteArray(4096, 'x'));
        endless.ending = ScriptedResponse::Ending::KeepOpen;
        server.script("POST", "/v1/x", {endless});
        auto read = [&]() -> QCoro::Task<QByteArray> {
            auto stream = co_await TransientHTTPRetry::send(postTo(server.url("/v1/x")), 5);
            co_return co_await stream->readAll(1024);
        };
        try {
            TaskRunner::run(read());
            QFAIL("a body past the limit must fail");
        } catch (const NetworkError &error) {
            QCOMPARE(error.kind(), NetworkError::Kind::BadServerResponse);
            QCOMPARE(error.text(), QString("The server's answer is too large."));
        }
    }

    void keyedRequestsStayOnTheirOrigin()
    {
        ScriptedHttpServer origin;
        ScriptedHttpServer elsewhere;
        elsewhere.script("POST", "/v1/x", {status(200)});
        // A 307 keeps the method and body, so following it would repeat the POST at elsewhere,
        // whose 200 would then show as a missing exception.
        origin.script("POST", "/v1/x", {ScriptedResponse::redirect(307, elsewhere.url("/v1/x"))});
        HttpRequest request = postTo(origin.url("/v1/x"));
        request.request.setRawHeader("Authorization", "Bearer sk-secret");
        try {
            TaskRunner::run(TransientHTTPRetry::sendData(request, 5));
            QFAIL("a redirect to another origin must fail");
        } catch (const NetworkError &error) {
            QCOMPARE(error.kind(), NetworkError::Kind::Transport);
        }
        QVERIFY(elsewhere.requests().isEmpty());
    }
};
OVRI_TEST(TransientRetryTest);

#include "tst_transientretry.moc"

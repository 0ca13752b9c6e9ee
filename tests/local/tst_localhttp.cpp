#include "local/LocalHttp.h"
#include "providers/NetworkError.h"
#include "support/ScriptedHttpServer.h"
#include "support/TaskRunner.h"
#include "support/TestMain.h"

#include <QTest>

using namespace std::chrono_literals;

// A short answer of a local runtime or a model library ends as a whole: one that keeps trickling in, each
// piece inside the silence timeout, or one that keeps growing, fails with its reason.
class LocalHttpTest : public QObject {
    Q_OBJECT
private slots:
    void answersAreBoundedAsAWhole_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("pieceSize");
        QTest::addColumn<int>("pauseMs"); // between pieces
        QTest::addColumn<QString>("expected"); // the body, or the error's text
        QTest::newRow("trickling past four silence timeouts") << QByteArray(60, 'x') << 1 << 200
                                                              << "The answer did not end in time.";
        QTest::newRow("larger than the bound") << QByteArray(LocalHttp::maxAnswerBytes + 1, 'x') << 1024 * 1024 << 0
                                               << "The server's answer is too large.";
        QTest::newRow("an ordinary answer") << QByteArray("{\"models\":[]}") << 0 << 0 << "{\"models\":[]}";
    }

    void answersAreBoundedAsAWhole()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, pieceSize);
        QFETCH(int, pauseMs);
        QFETCH(QString, expected);
        ScriptedResponse response = ScriptedResponse::text(200, body);
        if (pieceSize > 0)
            response.inPieces(pieceSize);
        response.pause = std::chrono::milliseconds(pauseMs);
        ScriptedHttpServer server;
        server.script("GET", "/api/tags", {response});
        QString outcome;
        try {
            outcome = TaskRunner::run(LocalHttp::fetch({server.url("/api/tags"), 2s})).body;
        } catch (const NetworkError &error) {
            outcome = error.text();
        }
        QCOMPARE(outcome, expected);
    }
};
OVRI_TEST(LocalHttpTest);

#include "tst_localhttp.moc"

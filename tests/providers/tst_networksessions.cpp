#include "providers/HttpStream.h"
#include "providers/NetworkSessions.h"
#include "support/ScriptedHttpServer.h"
#include "support/TestMain.h"

#include <QNetworkReply>
#include <QTest>
#include <memory>
#include <vector>

class NetworkSessionsTest : public QObject {
    Q_OBJECT
private slots:
    // One session would hold every request beyond its six connections until one of those ended: here none
    // ever ends, so all of them arriving shows that they run side by side.
    void manyRequestsToOneHostAreAllUnderWayAtOnce()
    {
        ScriptedHttpServer server;
        ScriptedResponse endless = ScriptedResponse::eventStream("data: {}\n\n");
        endless.ending = ScriptedResponse::Ending::KeepOpen;
        server.script("POST", "/v1/chat/completions", {endless});
        constexpr int requests = 2 * NetworkSessions::connectionsPerSession + 1;
        std::vector<std::unique_ptr<QNetworkReply>> replies;
        for (int i = 0; i < requests; ++i)
            replies.emplace_back(NetworkSessions::send(keyedRequest(server.url("/v1/chat/completions"), 120), "POST", "{}"));
        QTRY_COMPARE_WITH_TIMEOUT(server.requests().size(), requests, 30000);
        for (const std::unique_ptr<QNetworkReply> &reply : replies)
            reply->abort();
    }
};
OVRI_TEST(NetworkSessionsTest);

#include "tst_networksessions.moc"

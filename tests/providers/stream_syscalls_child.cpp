// Reads one long reply along the road a send takes (the format's client, the reveal typewriter, the
// statistics of the generating model) from a loopback server in this process. The format is the first
// argument. Just before the reply is asked for, and once it has been read, the program looks for a path
// that does not exist: a trace finds the reply's own calls between the two.
#include "stats/StatisticsTracker.h"
#include "support/ScriptedServerThread.h"
#include "support/ServiceStreams.h"

#include <QCoreApplication>
#include <QFile>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    StreamFormat format = StreamFormat::openAI;
    for (StreamFormat named : {StreamFormat::anthropic, StreamFormat::gemini}) {
        if (app.arguments().value(1) == streamFormatName(named))
            format = named;
    }
    const ServiceStream stream = serviceStream(format, longReplyDeltas(10000));
    const ScriptedServerThread server([&](ScriptedHttpServer &s) {
        s.script("POST", serviceStreamPath(format), {ScriptedResponse::eventStream(stream.body)});
    });
    StatisticsTracker::shared().waitUntilLoaded();
    QFile::exists(QStringLiteral("/ovri-stream-begins"));
    readThroughApplication(format, server.url());
    QFile::exists(QStringLiteral("/ovri-stream-ends"));
    return 0;
}

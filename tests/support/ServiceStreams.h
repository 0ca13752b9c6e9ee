#pragma once

#include <QByteArray>
#include <QStringList>

// Long streamed replies as each of the three request formats sends them, for the tests and benchmarks that
// read a whole stream through the application's road.
enum class StreamFormat { openAI, anthropic, gemini };

// The format's name as the official clients' script takes it: "openai", "anthropic" or "gemini".
QString streamFormatName(StreamFormat format);

struct ServiceStream {
    QByteArray body;
    int events = 0; // the events an official client hands out (no pings, no end marker)
};

// `count` deltas of a long reply as services stream it: mostly a word or two, every few dozen a longer one
// (a line of code, a sentence, a paragraph), now and then text beyond ASCII. The same every time.
QStringList longReplyDeltas(int count);

// The event-stream body that says `deltas`, one text event each, with the events the format puts around them.
ServiceStream serviceStream(StreamFormat format, const QStringList &deltas);

class QUrl;

// The path under a server's root that the client of `format` posts to for the model "bench-model".
QString serviceStreamPath(StreamFormat format);

// Reads one reply of `format` from the server at `root` along the road a send takes: the format's client,
// the reveal typewriter, and the statistics of the model that is generating.
void readThroughApplication(StreamFormat format, const QUrl &root);

// Feeds arbitrary bytes to the MCP client's event-stream reply reader, cut into lines as they arrive in
// pieces whose sizes the input picks, checking what holds for any input: the reply found (or its absence, or
// the refusal of a stream that is not UTF-8) is the same however the stream was cut, and a reply always
// carries the request's id.

#include "mcp/MCPError.h"
#include "mcp/MCPEventStreamReader.h"
#include "providers/StreamLineReader.h"
#include "FuzzPromise.h"

#include <QJsonValue>
#include <cstdio>
#include <cstdlib>

namespace {

struct Outcome {
    std::optional<QJsonObject> reply;
    bool refused = false;
    bool operator==(const Outcome &) const = default;
};

// Reads the stream as the client does: lines handed over until the reply is found, the unended last line
// at the stream's end.
Outcome read(const QList<QByteArray> &pieces, qint64 requestId)
{
    MCPEventStreamReader reader(requestId);
    StreamLineReader lines;
    try {
        for (const QByteArray &piece : pieces) {
            lines.feed(piece);
            while (const std::optional<QByteArrayView> line = lines.nextLine()) {
                const MCPEventStreamReader::Next next = reader.handleLine(*line);
                if (next == MCPEventStreamReader::Next::done
                    || (next == MCPEventStreamReader::Next::readHeldEvent && reader.readHeldEvent()))
                    return {reader.reply(), false};
            }
        }
        if (const std::optional<QByteArray> last = lines.finish())
            reader.handleLine(*last);
        return {reader.finish(), false};
    } catch (const MCPError &) {
        return {std::nullopt, true};
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const qint64 requestId = data[0] % 4;
    const QByteArray stream(reinterpret_cast<const char *>(data) + 1, qsizetype(size) - 1);
    const Outcome whole = read({stream}, requestId);
    if (whole.reply)
        require(whole.reply->value("id").toDouble() == double(requestId), "a reply with another id");

    QList<QByteArray> pieces;
    for (qsizetype at = 0; at < stream.size();) {
        const qsizetype length = 1 + quint8(stream.at(at)) % 13;
        pieces << stream.mid(at, length);
        at += length;
    }
    require(read(pieces, requestId) == whole, "the reply depends on how the stream was cut");
    return 0;
}

// Feeds arbitrary response bodies through the line reader and every decoder of streamed answers: the
// OpenAI-style reader (text, reasoning, tool blocks), the Anthropic and Gemini text events and the
// newline-delimited pull progress. The body arrives once whole and once cut into pieces whose sizes the body
// itself picks; the promises: the lines are those of a plain split at LF, CR LF and CR, and the lines and
// everything decoded from them are the same however the body was cut.

#include "local/OllamaPullProgress.h"
#include "providers/OpenAIStreamReader.h"
#include "providers/StreamLineReader.h"
#include "providers/TextStreamEvents.h"
#include "FuzzPromise.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>

namespace {

// What one decoder made of the lines it was given before it stopped.
struct Decoded {
    QString text;
    QString error;
    bool stopped = false;

    bool operator==(const Decoded &) const = default;

    // Hands one line to `read` until it asks to stop or throws.
    void take(const std::function<bool()> &read)
    {
        if (stopped)
            return;
        try {
            stopped = !read();
        } catch (const std::exception &failure) {
            error = QString::fromUtf8(failure.what());
            stopped = true;
        }
    }
};

struct Reading {
    QList<QByteArray> lines;
    Decoded openAI, anthropic, gemini, pullProgress;

    bool operator==(const Reading &) const = default;
};

// How the Anthropic and Gemini clients read an event line.
bool readTextEvent(QByteArrayView line, Decoded &decoded,
                   ProviderRequests::TextEvent (*read)(const InPlaceJsonValue &event))
{
    const auto event = ProviderRequests::eventObject(line);
    if (!event)
        return true;
    ProviderRequests::throwIfErrorEvent(event->root());
    const ProviderRequests::TextEvent reading = read(event->root());
    if (reading.text)
        decoded.text += *reading.text;
    return !reading.endsReply;
}

// How a model download reads a line of its progress.
bool readPullProgress(QByteArrayView line, Decoded &decoded)
{
    const std::optional<OllamaPullProgress> progress = OllamaPullProgress::parse(line);
    if (!progress)
        return true;
    if (progress->error) {
        decoded.error = *progress->error;
        return false;
    }
    decoded.text += progress->statusText() + u'\n';
    return true;
}

// Reads the body as it arrives in `pieces`, every decoder taking each line while its view is valid.
Reading read(const QList<QByteArray> &pieces)
{
    Reading reading;
    NativeToolConfig tools;
    tools.nameMap.insert(QStringLiteral("github__create_issue"), {QStringLiteral("github"), QStringLiteral("create_issue")});
    OpenAIStreamReader openAI([&reading](const QString &piece, bool fromModel) {
        reading.openAI.text += fromModel ? piece : QStringLiteral("[") + piece + QStringLiteral("]");
    }, tools);

    const auto handle = [&](QByteArrayView line) {
        require(!line.contains('\n') && !line.contains('\r'), "line end inside a line");
        reading.lines << line.toByteArray();
        reading.openAI.take([&] { return openAI.handleLine(line); });
        reading.anthropic.take([&] { return readTextEvent(line, reading.anthropic, ProviderRequests::anthropicTextEvent); });
        reading.gemini.take([&] { return readTextEvent(line, reading.gemini, ProviderRequests::geminiTextEvent); });
        reading.pullProgress.take([&] { return readPullProgress(line, reading.pullProgress); });
    };

    StreamLineReader reader;
    for (const QByteArray &piece : pieces) {
        reader.feed(piece);
        while (const std::optional<QByteArrayView> line = reader.nextLine())
            handle(*line);
        require(!reader.lineTooLong(), "short line taken for too long");
    }
    if (const std::optional<QByteArray> last = reader.finish())
        handle(*last);
    if (!reading.openAI.error.isEmpty() || !openAI.finish())
        reading.openAI.text += QStringLiteral("[nothing shown]");
    return reading;
}

// The lines of a body split plainly: LF, CR LF and CR each end one.
QList<QByteArray> plainLines(const QByteArray &body)
{
    QList<QByteArray> lines;
    QByteArray line;
    for (qsizetype i = 0; i < body.size(); ++i) {
        const char c = body.at(i);
        if (c != '\r' && c != '\n') {
            line += c;
            continue;
        }
        if (c == '\r' && i + 1 < body.size() && body.at(i + 1) == '\n')
            ++i;
        lines << std::exchange(line, QByteArray());
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char *>(data), qsizetype(size));

    // Each piece is 1 to 32 bytes long, as the byte it starts with says.
    QList<QByteArray> pieces;
    for (qsizetype at = 0; at < body.size();) {
        const qsizetype length = 1 + uchar(body.at(at)) % 32;
        pieces << body.mid(at, length);
        at += length;
    }

    const Reading whole = read({body});
    require(whole.lines == plainLines(body), "lines differ from a plain split");
    require(read(pieces) == whole, "reading in pieces differs");
    return 0;
}

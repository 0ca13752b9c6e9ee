/*
 * Passes reply text to the typewriter, splitting the reading of a line from the showing of what it
 * produced.
 */
#include "providers/ReplyTextFeed.h"

#include "core/Graphemes.h"
#include "providers/ProviderRequests.h"
#include "providers/TypewriterStreamController.h"

ReplyTextFeed::Output ReplyTextFeed::output()
{
    return [this](const QString &text, bool fromModel) {
        // Graphemes are counted already here, so that show() need not; text added by the reader
        // isn't counted.
        Piece piece{text, fromModel, fromModel ? Graphemes::count(text) : 0};
        if (m_keeping)
            m_kept.append(std::move(piece));
        else
            show(piece);
    };
}

QCoro::Task<void> ReplyTextFeed::readLines(HttpStream &reply, std::function<bool(QByteArrayView line)> read)
{
    m_keeping = true;
    try {
        co_await reply.readLinesApart([this, &read](QByteArrayView line) -> HttpStream::LineRead {
            const bool more = read(line);
            // The exchange moves this line's pieces into the closure and leaves the list empty for
            // the next line.
            return [this, more, pieces = std::exchange(m_kept, {})] {
                for (const Piece &piece : pieces)
                    show(piece);
                return more;
            };
        });
    } catch (...) {
        m_keeping = false;
        throw;
    }
    // From here on output goes straight to the typewriter, such as what a reader adds in finish().
    m_keeping = false;
}

void ReplyTextFeed::show(const Piece &piece)
{
    if (piece.fromModel)
        ProviderRequests::show(m_typewriter, piece.text, piece.graphemes);
    else
        m_typewriter.append(piece.text);
}

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// Cuts a byte stream that arrives in pieces of any size into text lines (server-sent events, NDJSON).
// LF, CR LF and a lone CR each end a line, also when the CR and the LF come in different pieces.
// Lines are decoded as UTF-8 only once they are complete, so a character whose bytes are split
// between two pieces is never broken. The work per piece depends only on that piece and the
// unfinished line before it, never on how much of the stream came earlier.
class StreamLineReader {
public:
    // No event of a streamed reply comes near this; a server that never ends its line must not be
    // able to fill the memory.
    static constexpr qsizetype maxLineBytes = 16 * 1024 * 1024;

    // The lines that `piece` completes, in order, without their line ends. Once a line grows longer
    // than maxLineBytes, the lines before it are handed out and nothing more is read.
    QStringList feed(const QByteArray &piece);
    bool lineTooLong() const { return m_lineTooLong; }

    // At the end of the stream: the last line when it had no line end, else nothing.
    std::optional<QString> finish();

private:
    QByteArray m_unfinished;
    bool m_lastPieceEndedInCR = false;
    bool m_lineTooLong = false;
};

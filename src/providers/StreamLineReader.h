#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

// Cuts a byte stream that arrives in pieces of any size into lines (server-sent events, NDJSON).
// LF, CR LF and a lone CR each end a line, also when the CR and the LF come in different pieces.
// Lines are handed out as their bytes, one at a time, and decoded by whoever reads them, so a character
// whose bytes are split between two pieces is never broken. Between pieces only the unfinished line is
// kept: the memory and the work per piece depend on that piece and that line, never on how much of the
// stream came earlier.
//
//     reader.feed(piece);
//     while (const auto line = reader.nextLine())
//         handle(*line);
class StreamLineReader {
public:
    // No event of a streamed reply comes near this; a server that never ends its line must not be
    // able to fill the memory.
    static constexpr qsizetype maxLineBytes = 16 * 1024 * 1024;

    // Takes the next piece; the lines it completes are then read with nextLine(). The lines of the
    // piece before must all have been read.
    void feed(QByteArray piece);

    // The next complete line, without its line end; the view is valid until the next call of any
    // member. Nothing once the pieces fed so far hold no further complete line. Once a line grows longer
    // than maxLineBytes, the lines before it are handed out and nothing more is read.
    std::optional<QByteArrayView> nextLine();
    bool lineTooLong() const { return m_lineTooLong; }

    // At the end of the stream: the last line when it had no line end, else nothing.
    std::optional<QByteArray> finish();

private:
    QByteArray m_piece;
    qsizetype m_read = 0; // bytes of m_piece already handed out or kept in m_unfinished
    QByteArray m_unfinished; // the start of a line that the pieces before did not end
    bool m_unfinishedHandedOut = false; // m_unfinished was completed and handed out by the last call
    bool m_skipLeadingLF = false; // the last piece ended in CR: an LF that opens the next one ends no line
    bool m_lineTooLong = false;
};

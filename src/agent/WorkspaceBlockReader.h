#pragma once

#include "agent/WorkspaceParser.h"

#include <QString>
#include <QStringView>

namespace WorkspaceParser {

// What opens and closes a code block.
inline constexpr QStringView fence = u"```";

// The line-by-line reader behind parse(): the block open so far and the events of the blocks closed so far.
// It keeps no reference to the text it reads, so a text that grows can be read in steps: complete lines
// as they arrive, and the unfinished rest by a continuation that leaves this reader as it was.
class BlockReader {
public:
    explicit BlockReader(bool assumeFinal) : m_assumeFinal(assumeFinal) {}

    // Reads the lines of text[from...] whose end is certain and returns where the rest begins. A line feed
    // ends a line; so does a CR, unless it is the last character, where it may be the first half of a
    // CR LF still to come.
    qsizetype readCompleteLines(QStringView text, qsizetype from = 0);

    // Reads the rest of the text as its last lines (the piece after the last line end counts as a line,
    // empty or not), closes the block still open, and hands over the events of the whole reading.
    ParsedText finish(QStringView rest) &&;

    // A reader that stands in the same block but holds no events yet. Its body is `body`, which must
    // equal body(): a caller that keeps a copy of its own hands it over, and the continuation appends to it.
    BlockReader continuation(QString body) const;

    // The events of the blocks closed so far.
    const QList<Event> &events() const { return m_result.events; }
    // The body lines of the block open now, joined by "\n"; empty between blocks.
    const QString &body() const { return m_block.body; }
    // How many blocks have opened so far: tells one open block from the next.
    qsizetype blocksOpened() const { return m_blocksOpened; }

private:
    enum class Mode { outside, plainFence, file, tool };
    struct Block {
        Mode mode = Mode::outside;
        FenceInfo info;
        QString kind;      // tool blocks: the word after the tag
        QString body;      // the body lines joined by "\n"
        bool hasBody = false; // at least one body line, maybe an empty one
    };

    void readLine(QStringView line);
    void open(QStringView infoText);
    void close(bool complete, bool closedByFence);
    void closeTool(bool complete, bool closedByFence);
    void emitEvent(Event event) { m_result.events.append(std::move(event)); }

    bool m_assumeFinal;
    qsizetype m_blocksOpened = 0;
    Block m_block;
    ParsedText m_result;
};

} // namespace WorkspaceParser

/*
 * Turns text into workspace events one line at a time, as a state machine that stands outside a
 * block, in a plain fence, in a file block or in a tool block. Settled lines arrive through
 * readCompleteLines() and the last ones through finish(); both feed readLine(), which opens a
 * block, gathers its body and closes it. A closed file or tool block becomes at most one event.
 * finish() uses the reader up, so a caller that wants to read on finishes a continuation()
 * instead.
 */
#include "agent/WorkspaceBlockReader.h"
#include "core/HorizontalSpace.h"

namespace WorkspaceParser {

namespace {

// Calls `visit` with each line of `text`; LF, CR LF and a lone CR end a line, and the piece after the
// last line end is a line too (empty when the text ends with a line end).
template <typename Visit>
void forEachLine(QStringView text, Visit &&visit)
{
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (c != u'\n' && c != u'\r')
            continue;
        visit(text.sliced(start, i - start));
        if (c == u'\r' && i + 1 < size && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    visit(text.sliced(start));
}

} // namespace

qsizetype BlockReader::readCompleteLines(QStringView text, qsizetype from)
{
    qsizetype start = from;
    const qsizetype size = text.size();
    for (qsizetype i = from; i < size; ++i) {
        const QChar c = text[i];
        if (c != u'\n' && c != u'\r')
            continue;
        // For "ab\r" nothing is read and the line's start is returned; once the text is "ab\r\nc",
        // "ab" is read once and 4 returned. Reading it early would turn the LF into an extra empty
        // line.
        if (c == u'\r' && i + 1 == size)
            break;
        readLine(text.sliced(start, i - start));
        if (c == u'\r' && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    return start;
}

ParsedText BlockReader::finish(QStringView rest) &&
{
    forEachLine(rest, [this](QStringView line) { readLine(line); });
    // A block without its closing fence is complete only if m_assumeFinal says so. With false, a
    // file still gives a write event, marked incomplete, but a run block gives none.
    if (m_block.mode == Mode::file || m_block.mode == Mode::tool)
        close(m_assumeFinal, false);
    return std::move(m_result);
}

BlockReader BlockReader::continuation(QString body) const
{
    BlockReader reader(m_assumeFinal);
    // The copied block brings hasBody along, which decides whether the next line needs a
    // separator. Events and counters start afresh.
    reader.m_block = m_block;
    reader.m_block.body = std::move(body);
    return reader;
}

void BlockReader::readLine(QStringView line)
{
    const QStringView trimmed = trimmedHorizontal(line);
    switch (m_block.mode) {
    case Mode::outside:
        if (trimmed.startsWith(fence))
            open(trimmed.sliced(fence.size()));
        break;
    case Mode::plainFence:
        if (trimmed == fence)
            m_block = Block{};
        break;
    case Mode::file:
    case Mode::tool:
        // Only a bare fence closes; a line such as "```cpp" inside the block is body text.
        if (trimmed == fence) {
            close(true, true);
        } else {
            // Testing the body for emptiness instead would lose a leading blank line: "" then "a"
            // must give "\na".
            if (m_block.hasBody)
                m_block.body += u'\n';
            m_block.body += line;
            m_block.hasBody = true;
        }
        break;
    }
}

void BlockReader::open(QStringView infoText)
{
    m_block = Block{};
    ++m_blocksOpened;
    m_block.info = fenceInfo(infoText);
    const std::optional<QString> &language = m_block.info.language;
    // Tested before the path, so a tagged block that also has a path is a tool block. Both tags
    // are five characters long, hence the cut below.
    if (language && (language->startsWith(u"ovri:") || language->startsWith(u"tavo:"))) {
        m_block.mode = Mode::tool;
        m_block.kind = language->sliced(5);
        ++m_result.taggedBlocks;
    } else if (m_block.info.path) {
        m_block.mode = Mode::file;
    } else {
        // Tracked although it gives no event: otherwise its closing fence would be taken for the
        // opening of a new block.
        m_block.mode = Mode::plainFence;
    }
}

void BlockReader::close(bool complete, bool closedByFence)
{
    const qsizetype before = m_result.events.size();
    if (m_block.mode == Mode::file) {
        const FenceInfo &info = m_block.info;
        emitEvent(WriteEvent{WorkspaceFile{*info.path, info.language, std::move(m_block.body), complete}});
    } else {
        closeTool(complete, closedByFence);
        if (m_result.events.size() == before)
            ++m_result.taggedBlocksWithoutEvent;
    }
    m_block = Block{};
}

void BlockReader::closeTool(bool complete, bool closedByFence)
{
    const FenceInfo &info = m_block.info;
    const QString &kind = m_block.kind;
    QString &body = m_block.body;
    if (kind == u"edit") {
        if (info.path) {
            std::optional<EditPayload> payload;
            // An unclosed edit has no payload, even when m_assumeFinal is true. A block without
            // body lines passes an empty list, since splitting an empty string would give one
            // empty line.
            if (closedByFence)
                payload = parseEditPayload(m_block.hasBody ? QStringView(body).split(u'\n') : QList<QStringView>{});
            emitEvent(EditEvent{*info.path, payload, closedByFence});
        }
        return;
    }
    if (kind == u"write") {
        if (info.path)
            emitEvent(WriteEvent{WorkspaceFile{*info.path, std::nullopt, std::move(body), complete}});
        return;
    }
    // Edits and writes are reported while still arriving; the kinds below give an event only once
    // complete, so a half-written call is not emitted.
    if (!complete)
        return;
    if (kind == u"run")
        emitEvent(RunEvent{info.path});
    else if (kind == u"read")
        emitEvent(ReadEvent{info.path});
    else if (kind == u"ls" || kind == u"list")
        emitEvent(ListEvent{});
    else if (kind == u"mcp")
        emitEvent(MCPCallEvent{info.server, info.tool, std::move(body)});
    else if (kind == u"search")
        emitEvent(WebSearchEvent{std::move(body)});
    else if (kind == u"computer")
        emitEvent(ComputerCallEvent{info.tool, std::move(body)});
    else if (info.tool) // any other word names the service: ovri:github tool=create_issue
        emitEvent(MCPCallEvent{info.server.value_or(kind), info.tool, std::move(body)});
}

} // namespace WorkspaceParser

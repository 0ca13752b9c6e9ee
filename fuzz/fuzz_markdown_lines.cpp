// Feeds arbitrary prose to the line parser, checking what holds for any input: no crash or hang, no spacer
// at either end or twice in a row, tables of at least two headers with one alignment each, no line feed in
// any text, and a streamed reading (the text growing in pieces) equal to the whole one.

#include "views/chat/MarkdownLineParser.h"
#include "FuzzPromise.h"

#include <QString>
#include <cstdio>
#include <cstdlib>

namespace {

void checkLines(const QList<MarkdownLine> &lines)
{
    using Kind = MarkdownLine::Kind;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const MarkdownLine &line = lines.at(i);
        if (line.kind == Kind::Spacer) {
            require(i > 0 && i + 1 < lines.size(), "spacer at an end");
            require(lines.at(i + 1).kind != Kind::Spacer, "two spacers");
        }
        require(!line.text.contains(u'\n') && !line.text.contains(u'\r'), "line end in a text");
        if (line.kind == Kind::Table) {
            require(line.headers.size() >= 2, "table of fewer than two headers");
            require(line.alignments.size() == line.headers.size(), "alignments per header");
            for (const QStringList &row : line.rows)
                require(!row.isEmpty(), "empty table row");
        }
        if (line.kind == Kind::Bullet || line.kind == Kind::Numbered)
            require(line.indent >= 0 && line.indent <= 3, "indent out of range");
        if (line.kind == Kind::Heading)
            require(line.level >= 1 && line.level <= 6, "heading level out of range");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QList<MarkdownLine> whole = MarkdownLineParser::parse(text);
    checkLines(whole);

    // Streamed in pieces whose sizes come from the text itself.
    MarkdownStreamParser stream;
    qsizetype end = 0;
    while (end < text.size()) {
        end = qMin(text.size(), end + 1 + (text.at(end).unicode() % 7));
        stream.update(text.left(end));
    }
    require(stream.lines() == whole, "streamed reading differs");
    return 0;
}

#include "agent/MessageContentParser.h"
#include "core/HorizontalSpace.h"

namespace MessageContentParser {

namespace {

constexpr qsizetype fenceLength = 3;

// Where each fence ("```") starts, left to right, none overlapping. Backticks are rare in prose, so the
// text is scanned for them alone.
QList<qsizetype> fencePositions(QStringView text)
{
    QList<qsizetype> positions;
    qsizetype at = text.indexOf(u'`');
    while (at >= 0 && at + fenceLength <= text.size()) {
        if (text[at + 1] == u'`' && text[at + 2] == u'`') {
            positions.append(at);
            at = text.indexOf(u'`', at + fenceLength);
        } else {
            at = text.indexOf(u'`', at + 1);
        }
    }
    return positions;
}

// The piece between two fences: its info line (up to the first LF, CR LF or lone CR), then its content.
MessageCodeBlock codeBlock(QStringView piece)
{
    qsizetype lineEnd = 0;
    while (lineEnd < piece.size() && piece[lineEnd] != u'\n' && piece[lineEnd] != u'\r')
        ++lineEnd;
    const bool hasLineEnd = lineEnd < piece.size();
    // An inline fence (```ls```) has only an info line.
    const QStringView info = hasLineEnd ? trimmedHorizontal(piece.first(lineEnd)) : piece.trimmed();
    MessageCodeBlock block;
    if (!info.isEmpty())
        block.language = info;
    if (hasLineEnd) {
        const qsizetype contentStart = piece.sliced(lineEnd).startsWith(u"\r\n") ? lineEnd + 2 : lineEnd + 1;
        block.content = piece.sliced(contentStart);
    }
    return block;
}

} // namespace

QList<MessageBlock> parse(const QString &text)
{
    const QList<qsizetype> fences = fencePositions(text);
    if (fences.isEmpty()) {
        if (text.isEmpty())
            return {};
        return {MessageTextBlock{text}};
    }
    // Pieces between fences alternate between prose and code.
    const QStringView all(text);
    QList<MessageBlock> blocks;
    blocks.reserve(fences.size() + 1);
    qsizetype start = 0;
    for (qsizetype i = 0; i <= fences.size(); ++i) {
        const qsizetype end = i < fences.size() ? fences.at(i) : all.size();
        const QStringView piece = all.sliced(start, end - start);
        if (i % 2 == 1)
            blocks.append(codeBlock(piece));
        else if (!piece.isEmpty())
            blocks.append(MessageTextBlock{piece});
        start = end + fenceLength;
    }
    return blocks;
}

} // namespace MessageContentParser

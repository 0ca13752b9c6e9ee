#include "views/chat/LinePieces.h"

namespace {

// A low surrogate, a combining mark or a joiner belongs with the character before it.
bool joinsPrevious(QStringView text, qsizetype at)
{
    const QChar c = text[at];
    return c.isLowSurrogate() || c.isMark() || c == QChar(0x200D) || text[at - 1] == QChar(0x200D);
}

// Where the piece that begins at `start` ends; the line goes on past `start + length`.
qsizetype pieceEnd(QStringView line, qsizetype start, qsizetype length)
{
    const qsizetype limit = start + length;
    const qsizetype nearEnd = limit - length / 8;
    for (qsizetype end = limit; end > nearEnd; --end) {
        if (line[end - 1] == u' ')
            return end;
    }
    for (qsizetype end = limit; end > nearEnd; --end) {
        if (!joinsPrevious(line, end))
            return end;
    }
    return line[limit].isLowSurrogate() ? limit - 1 : limit;
}

} // namespace

namespace LinePieces {

QList<QStringView> cut(QStringView line, qsizetype length)
{
    QList<QStringView> pieces;
    qsizetype start = 0;
    while (line.size() - start > length) {
        const qsizetype end = pieceEnd(line, start, length);
        pieces.append(line.mid(start, end - start));
        start = end;
    }
    pieces.append(line.mid(start));
    return pieces;
}

} // namespace LinePieces

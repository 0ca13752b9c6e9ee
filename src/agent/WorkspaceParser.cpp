/*
 * Turns reply text into events and supplies the pieces for reading a block. parse hands the whole
 * lines to a BlockReader and then the unfinished tail, and takes the events from it. fenceInfo
 * reads the attributes and language of an opening line, sanitizePath normalises a path, and
 * parseEditPayload splits the body of an edit block. mightContainFiles is the quick test that lets
 * callers skip a text altogether. The functions keep no state between calls apart from the
 * compiled patterns.
 */
#include "agent/WorkspaceParser.h"
#include "agent/WorkspaceBlockReader.h"
#include "core/HorizontalSpace.h"

#include <QtGlobal>
#include <array>

namespace WorkspaceParser {

namespace {

// Joins the lines from `from` up to but not including `to`; an empty range gives an empty text.
QString joinLines(const QList<QStringView> &lines, qsizetype from, qsizetype to)
{
    if (from >= to)
        return {};
    // Starts with the line feeds between the lines, one fewer than the lines: from 2 to 5 there
    // are three lines and 2 line feeds. Reserving the exact length avoids growing the string while
    // appending.
    qsizetype length = to - from - 1;
    for (qsizetype i = from; i < to; ++i)
        length += lines[i].size();
    QString joined;
    joined.reserve(length);
    for (qsizetype i = from; i < to; ++i) {
        if (i > from)
            joined += u'\n';
        joined += lines[i];
    }
    return joined;
}

QRegularExpression compiledAttribute(const QString &pattern)
{
    // `\s` means any white space, as in ICU: Unicode properties on.
    QRegularExpression regex(pattern, QRegularExpression::CaseInsensitiveOption
                                          | QRegularExpression::UseUnicodePropertiesOption);
    // The patterns are fixed in the code, so one that does not compile is a programming error and
    // ends the program.
    if (!regex.isValid())
        qFatal("attribute pattern does not compile: %s", qPrintable(regex.errorString()));
    regex.optimize();
    return regex;
}

// The value of the first match: whichever of the three capture groups (double-quoted, single-quoted,
// bare) took part in it.
std::optional<QString> firstAttributeValue(const QRegularExpression &regex, QStringView info)
{
    const QRegularExpressionMatch match = regex.match(info);
    if (!match.hasMatch())
        return std::nullopt;
    for (int group = 1; group <= 3; ++group) {
        // A group that took no part in the match has the start -1, which tells it apart from one
        // that did.
        if (match.capturedStart(group) >= 0)
            return match.captured(group);
    }
    return std::nullopt;
}

} // namespace

ParsedText parse(QStringView text, bool assumeFinal)
{
    BlockReader reader(assumeFinal);
    // `rest` is the offset at which the complete lines end. What follows has no line end yet and
    // goes to finish, which uses up the reader.
    const qsizetype rest = reader.readCompleteLines(text);
    return std::move(reader).finish(text.sliced(rest));
}

QList<Event> events(QStringView text, bool assumeFinal)
{
    return parse(text, assumeFinal).events;
}

const QRegularExpression &fileAttributeRegex()
{
    // Spaces may surround the equals sign. A quoted value may hold spaces, while a bare one ends
    // at white space or a quote: file="my notes.md" gives "my notes.md", file=a.md gives "a.md".
    static const QRegularExpression regex =
        compiledAttribute(QStringLiteral(R"re((?:file|path|filename)\s*=\s*(?:"([^"]+)"|'([^']+)'|([^\s"']+)))re"));
    return regex;
}

const QRegularExpression &toolAttributeRegex()
{
    static const QRegularExpression regex =
        compiledAttribute(QStringLiteral(R"re(tool\s*=\s*(?:"([^"]+)"|'([^']+)'|([^\s"']+)))re"));
    return regex;
}

const QRegularExpression &serverAttributeRegex()
{
    static const QRegularExpression regex =
        compiledAttribute(QStringLiteral(R"re(server\s*=\s*(?:"([^"]+)"|'([^']+)'|([^\s"']+)))re"));
    return regex;
}

FenceInfo fenceInfo(QStringView rawInfo)
{
    const QStringView info = trimmedHorizontal(rawInfo);
    FenceInfo result;
    if (info.isEmpty())
        return result;

    // The path stays absent if the attribute is there but sanitizePath leaves nothing of it, as
    // with file="..".
    if (const auto path = firstAttributeValue(fileAttributeRegex(), info))
        result.path = sanitizePath(*path);
    if (const auto tool = firstAttributeValue(toolAttributeRegex(), info))
        result.tool = trimmedHorizontal(*tool).toString();
    if (const auto server = firstAttributeValue(serverAttributeRegex(), info))
        result.server = trimmedHorizontal(*server).toString();

    // The language is the first word (split at spaces and tabs) that is not an attribute.
    qsizetype i = 0;
    // Attributes are told by their equals sign, so both "Python file=a.py" and "file=a.py Python"
    // give "python".
    while (i < info.size()) {
        while (i < info.size() && (info[i] == u' ' || info[i] == u'\t'))
            ++i;
        const qsizetype start = i;
        while (i < info.size() && info[i] != u' ' && info[i] != u'\t')
            ++i;
        const QStringView word = info.sliced(start, i - start);
        if (!word.isEmpty() && !word.contains(u'=')) {
            result.language = word.toString().toLower();
            break;
        }
    }
    return result;
}

// Both slashes separate pieces, and ".." is dropped rather than resolved: "/a/./b\..\c.txt"
// becomes "a/b/c.txt". A leading separator only makes an empty piece, so the result is relative.
std::optional<QString> sanitizePath(QStringView written)
{
    // A NUL byte ends a name for the file system; no file could ever be written under such a path.
    const QString path = written.toString().remove(QChar(0));
    QString normalised;
    qsizetype start = 0;
    // Reads `start` by reference, so the loop may move it past the separator only after the piece
    // was taken.
    auto takePiece = [&](qsizetype end) {
        const QStringView piece = trimmedHorizontal(QStringView(path).sliced(start, end - start));
        if (piece.isEmpty() || piece == u"." || piece == u"..")
            return;
        if (!normalised.isEmpty())
            normalised += u'/';
        normalised += piece;
    };
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (path[i] == u'/' || path[i] == u'\\') {
            takePiece(i);
            start = i + 1;
        }
    }
    // No separator follows the last piece, so the loop has not taken it.
    takePiece(path.size());
    if (normalised.isEmpty())
        return std::nullopt;
    return normalised;
}

// Each marker is searched after the one before it, so they count only in this order. Lines before
// the first and after the last marker are ignored, as are spaces and tabs around a marker. A
// missing marker makes the whole payload absent.
std::optional<EditPayload> parseEditPayload(const QList<QStringView> &lines)
{
    auto find = [&](QStringView marker, qsizetype from) -> qsizetype {
        for (qsizetype i = from; i < lines.size(); ++i) {
            if (trimmedHorizontal(lines[i]) == marker)
                return i;
        }
        return -1;
    };
    const qsizetype search = find(u"<<<<<<< SEARCH", 0);
    if (search < 0)
        return std::nullopt;
    const qsizetype divider = find(u"=======", search + 1);
    if (divider < 0)
        return std::nullopt;
    const qsizetype replace = find(u">>>>>>> REPLACE", divider + 1);
    if (replace < 0)
        return std::nullopt;
    // Markers on adjacent lines give an empty text. An empty replacement deletes the search text,
    // while an empty search text is refused by applyEdit.
    return EditPayload{joinLines(lines, search + 1, divider), joinLines(lines, divider + 1, replace)};
}

bool mightContainFiles(QStringView text)
{
    if (!text.contains(fence))
        return false;
    static constexpr std::array<QStringView, 5> needles{u"file=", u"path=", u"filename=", u"ovri:", u"tavo:"};
    // One hit is enough, and it is no proof of a block: the words may stand anywhere in the text,
    // so a true result still needs parsing.
    for (QStringView needle : needles) {
        if (text.contains(needle))
            return true;
    }
    return false;
}

} // namespace WorkspaceParser

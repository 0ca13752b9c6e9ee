#include "agent/WorkspaceParser.h"

#include <QtGlobal>
#include <array>

namespace WorkspaceParser {

namespace {

constexpr QStringView fence = u"```";

bool isHorizontalSpace(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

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

QString joinLines(const QList<QStringView> &lines, qsizetype from, qsizetype to)
{
    if (from >= to)
        return {};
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
        if (match.capturedStart(group) >= 0)
            return match.captured(group);
    }
    return std::nullopt;
}

struct Block {
    enum class Mode { outside, plainFence, file, tool };
    Mode mode = Mode::outside;
    FenceInfo info;
    QString kind; // tool blocks: the word after the tag
    QList<QStringView> body;
};

class Reader {
public:
    explicit Reader(bool assumeFinal) : m_assumeFinal(assumeFinal) {}

    void readLine(QStringView line)
    {
        const QStringView trimmed = trimmedHorizontal(line);
        switch (m_block.mode) {
        case Block::Mode::outside:
            if (trimmed.startsWith(fence))
                open(trimmed.sliced(fence.size()));
            break;
        case Block::Mode::plainFence:
            if (trimmed == fence)
                m_block = Block{};
            break;
        case Block::Mode::file:
        case Block::Mode::tool:
            if (trimmed == fence)
                close(true, true);
            else
                m_block.body.append(line);
            break;
        }
    }

    ParsedText finish()
    {
        if (m_block.mode == Block::Mode::file || m_block.mode == Block::Mode::tool)
            close(m_assumeFinal, false);
        return std::move(m_result);
    }

private:
    void open(QStringView infoText)
    {
        m_block = Block{};
        m_block.info = fenceInfo(infoText);
        const std::optional<QString> &language = m_block.info.language;
        if (language && (language->startsWith(u"ovri:") || language->startsWith(u"tavo:"))) {
            m_block.mode = Block::Mode::tool;
            m_block.kind = language->sliced(5);
            ++m_result.taggedBlocks;
        } else if (m_block.info.path) {
            m_block.mode = Block::Mode::file;
        } else {
            m_block.mode = Block::Mode::plainFence;
        }
    }

    void close(bool complete, bool closedByFence)
    {
        const qsizetype before = m_result.events.size();
        if (m_block.mode == Block::Mode::file) {
            const FenceInfo &info = m_block.info;
            emitEvent(WriteEvent{WorkspaceFile{*info.path, info.language, body(), complete}});
        } else {
            closeTool(complete, closedByFence);
            if (m_result.events.size() == before)
                ++m_result.taggedBlocksWithoutEvent;
        }
        m_block = Block{};
    }

    void closeTool(bool complete, bool closedByFence)
    {
        const FenceInfo &info = m_block.info;
        const QString &kind = m_block.kind;
        if (kind == u"edit") {
            if (info.path) {
                std::optional<EditPayload> payload;
                if (closedByFence)
                    payload = parseEditPayload(m_block.body);
                emitEvent(EditEvent{*info.path, payload});
            }
            return;
        }
        if (kind == u"write") {
            if (info.path)
                emitEvent(WriteEvent{WorkspaceFile{*info.path, std::nullopt, body(), complete}});
            return;
        }
        if (!complete)
            return;
        if (kind == u"run")
            emitEvent(RunEvent{info.path});
        else if (kind == u"read")
            emitEvent(ReadEvent{info.path});
        else if (kind == u"ls" || kind == u"list")
            emitEvent(ListEvent{});
        else if (kind == u"mcp")
            emitEvent(MCPCallEvent{info.server, info.tool, body()});
        else if (kind == u"search")
            emitEvent(WebSearchEvent{body()});
        else if (kind == u"computer")
            emitEvent(ComputerCallEvent{info.tool, body()});
        else if (info.tool) // any other word names the service: ovri:github tool=create_issue
            emitEvent(MCPCallEvent{info.server.value_or(kind), info.tool, body()});
    }

    QString body() const { return joinLines(m_block.body, 0, m_block.body.size()); }
    void emitEvent(Event event) { m_result.events.append(std::move(event)); }

    const bool m_assumeFinal;
    Block m_block;
    ParsedText m_result;
};

} // namespace

QStringView trimmedHorizontal(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isHorizontalSpace(text[begin]))
        ++begin;
    while (end > begin && isHorizontalSpace(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

ParsedText parse(QStringView text, bool assumeFinal)
{
    Reader reader(assumeFinal);
    forEachLine(text, [&](QStringView line) { reader.readLine(line); });
    return reader.finish();
}

QList<Event> events(QStringView text, bool assumeFinal)
{
    return parse(text, assumeFinal).events;
}

const QRegularExpression &fileAttributeRegex()
{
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

    if (const auto path = firstAttributeValue(fileAttributeRegex(), info))
        result.path = sanitizePath(*path);
    if (const auto tool = firstAttributeValue(toolAttributeRegex(), info))
        result.tool = trimmedHorizontal(*tool).toString();
    if (const auto server = firstAttributeValue(serverAttributeRegex(), info))
        result.server = trimmedHorizontal(*server).toString();

    // The language is the first word (split at spaces and tabs) that is not an attribute.
    qsizetype i = 0;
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

std::optional<QString> sanitizePath(QStringView written)
{
    // A NUL byte ends a name for the file system; no file could ever be written under such a path.
    const QString path = written.toString().remove(QChar(0));
    QString normalised;
    qsizetype start = 0;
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
    takePiece(path.size());
    if (normalised.isEmpty())
        return std::nullopt;
    return normalised;
}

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
    return EditPayload{joinLines(lines, search + 1, divider), joinLines(lines, divider + 1, replace)};
}

bool mightContainFiles(QStringView text)
{
    if (!text.contains(fence))
        return false;
    static constexpr std::array<QStringView, 5> needles{u"file=", u"path=", u"filename=", u"ovri:", u"tavo:"};
    for (QStringView needle : needles) {
        if (text.contains(needle))
            return true;
    }
    return false;
}

} // namespace WorkspaceParser

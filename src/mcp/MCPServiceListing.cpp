/*
 * Renders a service's tools as text: a heading, then one line for each tool that fits an optional
 * budget, then the bare names of those that don't. The constructor builds and measures the lines
 * once, so render() has only to choose, add up and join. section() keeps the latest rendering, and
 * the reference it returns shows different text after a call with another budget.
 */
#include "mcp/MCPServiceListing.h"

#include "core/Graphemes.h"
#include "core/TextCut.h"
#include "mcp/MCPToolListing.h"

namespace {

constexpr qsizetype maxServiceDescriptionLength = 220;

QString descriptionText(const std::optional<QString> &description)
{
    QString text = description.value_or(QString()).trimmed();
    if (text.isEmpty())
        return QStringLiteral("No description provided.");
    // Pairs go before single line feeds, so each becomes one space and leaves no carriage return
    // behind.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(u'\n', u' ');
    if (TextCut::exceeds(text, maxServiceDescriptionLength))
        text = TextCut::head(text, maxServiceDescriptionLength) + "…";
    return text;
}

} // namespace

MCPServiceListing::MCPServiceListing(const MCPServerDefinition &server, const QList<MCPTool> &tools)
    : m_heading(server.displayName + " (server=\"" + server.id + "\"):\n"), m_headingCharacters(Graphemes::count(m_heading))
{
    qsizetype characters = m_headingCharacters;
    qsizetype units = m_heading.size();
    m_tools.reserve(tools.size());
    for (const MCPTool &tool : tools) {
        // Cleaned after assembly, so a line break in the name or the parameters can't split the
        // tool's line either.
        const QString line = TextCut::withoutControlCharacters("  - " + tool.name + MCPToolListing::parameterSummary(tool)
                                                               + ": " + descriptionText(tool.description));
        const qsizetype lineCharacters = Graphemes::count(line);
        m_tools.append({TextCut::withoutControlCharacters(tool.name), line, lineCharacters,
                        TextCut::weight(lineCharacters, line.size())});
        characters += lineCharacters;
        units += line.size();
    }
    // Joining n lines takes n - 1 line feeds, so 3 tools add 2; the maximum keeps an empty list at
    // 0 instead of -1. The heading's own line feed is already counted.
    const qsizetype lineFeeds = std::max<qsizetype>(m_tools.size() - 1, 0);
    m_wholeLength = TextCut::weight(characters + lineFeeds, units + lineFeeds);
}

const MCPServiceListing::Section &MCPServiceListing::section(std::optional<qsizetype> budget) const
{
    // nullopt is a real budget, meaning no limit, so a separate flag has to tell whether anything
    // was rendered yet.
    if (!m_hasRendered || m_renderedBudget != budget) {
        m_rendered = render(budget);
        m_renderedBudget = budget;
        m_hasRendered = true;
    }
    return m_rendered;
}

MCPServiceListing::Section MCPServiceListing::render(std::optional<qsizetype> budget) const
{
    QStringList taken;
    QStringList omitted;
    qsizetype total = 0;
    qsizetype characters = m_headingCharacters;
    qsizetype units = m_heading.size();
    for (const ToolLine &line : m_tools) {
        // A tool that doesn't fit is passed over without ending the search: with a budget of 100
        // and lengths 50, 80 and 30, the first and third are taken. The budget covers tool lines
        // only, not the heading, the line feeds or the closing list of names.
        if (budget && total + line.length > *budget) {
            omitted << line.name;
            continue;
        }
        taken << line.text;
        total += line.length;
        characters += line.characters;
        units += line.text.size();
    }
    if (!omitted.isEmpty()) {
        const QString rest = "  - Also available on this service (same call syntax, descriptions omitted for length): "
                             + omitted.join(", ");
        taken << rest;
        characters += Graphemes::count(rest);
        units += rest.size();
    }
    const qsizetype lineFeeds = std::max<qsizetype>(taken.size() - 1, 0);
    return {m_heading + taken.join("\n"), TextCut::weight(characters + lineFeeds, units + lineFeeds)};
}

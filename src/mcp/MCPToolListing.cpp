#include "mcp/MCPToolListing.h"

#include "core/Graphemes.h"
#include "core/TextCut.h"

#include <algorithm>

namespace {

constexpr qsizetype maxSummaryParameters = 10;
constexpr qsizetype maxSummaryEnumValues = 4;
constexpr qsizetype maxDescriptionLength = 220;
const QString truncationNote = QStringLiteral(
    "\n…(tool list truncated for length — ask what else is available if you need a tool not listed here)");

qsizetype length(const QString &text)
{
    return TextCut::weight(text);
}

QString descriptionText(const std::optional<QString> &description)
{
    QString text = description.value_or(QString()).trimmed();
    if (text.isEmpty())
        return QStringLiteral("No description provided.");
    text.replace('\n', ' ');
    if (TextCut::exceeds(text, maxDescriptionLength))
        text = TextCut::head(text, maxDescriptionLength) + "…";
    return text;
}

struct ToolLine {
    QString name;
    QString text;
    qsizetype characters;
    qsizetype length;
};

// A section's text with its length, summed from its lines: counting the characters of whole sections again
// and again is what made the listing slow.
struct Section {
    QString text;
    qsizetype length;
};

// A service's tool lines, built and counted once, budgeted as often as needed.
struct ServiceLines {
    QString heading;
    qsizetype headingCharacters;
    QList<ToolLine> tools;

    ServiceLines(const MCPServerDefinition &server, const QList<MCPTool> &listed)
        : heading(server.displayName + " (server=\"" + server.id + "\"):\n"), headingCharacters(Graphemes::count(heading))
    {
        tools.reserve(listed.size());
        for (const MCPTool &tool : listed) {
            const QString line = TextCut::withoutControlCharacters("  - " + tool.name + MCPToolListing::parameterSummary(tool)
                                                                   + ": " + descriptionText(tool.description));
            const qsizetype characters = Graphemes::count(line);
            tools.append({TextCut::withoutControlCharacters(tool.name), line, characters, TextCut::weight(characters, line.size())});
        }
    }

    Section text(std::optional<qsizetype> budget) const
    {
        QStringList taken;
        QStringList omitted;
        qsizetype total = 0;
        qsizetype characters = headingCharacters;
        qsizetype units = heading.size();
        for (const ToolLine &line : tools) {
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
        return {heading + taken.join("\n"), TextCut::weight(characters + lineFeeds, units + lineFeeds)};
    }
};

QString summaryItem(const MCPTool::Parameter &parameter)
{
    QString type = parameter.type;
    if (!parameter.enumValues.isEmpty()) {
        QStringList quoted;
        for (const QString &value : parameter.enumValues.first(std::min(parameter.enumValues.size(), maxSummaryEnumValues)))
            quoted << "\"" + value + "\"";
        type = quoted.join("|");
        if (parameter.enumValues.size() > maxSummaryEnumValues)
            type += "|…";
    }
    return parameter.name + ": " + type + (parameter.isRequired ? " (required)" : "");
}

} // namespace

QString MCPToolListing::parameterSummary(const MCPTool &tool)
{
    const QList<MCPTool::Parameter> parameters = tool.parameters();
    QStringList items;
    for (const MCPTool::Parameter &parameter : parameters.first(std::min(parameters.size(), maxSummaryParameters)))
        items << summaryItem(parameter);
    if (parameters.size() > maxSummaryParameters)
        items << "+" + QString::number(parameters.size() - maxSummaryParameters) + " more optional";
    return "(" + items.join(", ") + ")";
}

QString MCPToolListing::section(const MCPServerDefinition &server, const QList<MCPTool> &tools, qsizetype budget)
{
    return ServiceLines(server, tools).text(budget).text;
}

QStringList MCPToolListing::fairlyBudgetedSections(const QList<MCPServerDefinition> &servers,
                                                   const QHash<QString, QList<MCPTool>> &toolsByServer)
{
    QList<ServiceLines> lines;
    QList<Section> sections;
    QList<qsizetype> order;
    for (const MCPServerDefinition &server : servers) {
        lines.append(ServiceLines(server, toolsByServer.value(server.id)));
        sections << lines.last().text(std::nullopt);
        order << order.size();
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](qsizetype a, qsizetype b) { return sections[a].length < sections[b].length; });

    qsizetype remaining = listingBudget;
    qsizetype toPlace = servers.size();
    for (const qsizetype index : order) {
        const qsizetype share = remaining / std::max<qsizetype>(toPlace, 1);
        if (share < sections[index].length)
            sections[index] = lines[index].text(share);
        remaining -= sections[index].length;
        --toPlace;
    }
    QStringList texts;
    for (Section &section : sections)
        texts << std::move(section.text);
    return texts;
}

std::optional<QString> MCPToolListing::instructionBlock(const QList<MCPServerDefinition> &servers,
                                                        const QHash<QString, QList<MCPTool>> &toolsByServer)
{
    QList<MCPServerDefinition> listed;
    QStringList names;
    for (const MCPServerDefinition &server : servers) {
        if (!toolsByServer.value(server.id).isEmpty()) {
            listed << server;
            names << server.displayName;
        }
    }
    if (listed.isEmpty())
        return std::nullopt;

    const MCPServerDefinition &first = listed.first();
    const QList<MCPTool> firstTools = toolsByServer.value(first.id);
    const auto withArguments = std::find_if(firstTools.cbegin(), firstTools.cend(),
                                            [](const MCPTool &tool) { return !tool.requiredParameterNames().isEmpty(); });
    const MCPTool &example = withArguments != firstTools.cend() ? *withArguments : firstTools.first();
    const QString exampleName = TextCut::withoutControlCharacters(example.name);

    QString listing = fairlyBudgetedSections(listed, toolsByServer).join("\n\n");
    if (TextCut::exceeds(listing, listingBudget))
        listing = TextCut::head(listing, listingBudget - length(truncationNote)) + truncationNote;

    return "You can act on the user's connected services through tools. The connected services are exactly: "
           + names.join(", ")
           + ". No other outside service is connected. To call a tool, use a fenced block naming both the service "
             "and the tool:\n\n"
             "```ovri:mcp server=\"<server id>\" tool=\"<tool name>\"\n"
             "{\"key\": \"value\"}\n"
             "```\n\n"
             "The block body must be valid JSON with the tool's arguments, using exactly the parameter names listed "
             "for that tool below (or an empty {} for a tool with no parameters). Always close the fence with ``` on "
             "its own line. After your reply, any ovri:mcp calls execute and their results come back to you in a "
             "message beginning \"[Tool results\". You then continue — this loops until you reply with no tool "
             "calls. If a call fails, the error tells you the tool's exact parameters — fix the call and try again. "
             "Once the results answer the user's question, ALWAYS finish with a plain-language reply telling the "
             "user what you found — never end the conversation on a tool call or raw results. Only call a tool when "
             "the user's request genuinely needs it: these are real accounts and not sandboxed (they can create "
             "records, send messages, deploy changes, spend money), so never call one speculatively or \"just to "
             "check.\""
           + "\n\nFor example, this is a complete, correctly-formed call of " + exampleName + " on " + first.displayName
           + ":\n\n```ovri:mcp server=\"" + first.id + "\" tool=\"" + exampleName + "\"\n"
           + example.exampleArgumentsJSON() + "\n```"
           + "\n\nConnected services and their tools (parameters in parentheses; values shown in quotes are the only "
             "accepted values):\n"
           + listing;
}

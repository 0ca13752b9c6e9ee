/*
 * Builds the instruction text that tells a model how to call tools and which ones exist. Services
 * without tools are dropped first; the listings of the others are then given shares of one budget,
 * shortest first, and joined in their original order. The joined text is measured once more,
 * because the gaps between sections are not part of the shares. A worked example from the first
 * remaining service goes between the general rules and the listing.
 */
#include "mcp/MCPToolListing.h"

#include "core/TextCut.h"

#include <algorithm>
#include <numeric>

namespace {

constexpr qsizetype maxSummaryParameters = 10;
constexpr qsizetype maxSummaryEnumValues = 4;
const QString truncationNote = QStringLiteral(
    "\n…(tool list truncated for length — ask what else is available if you need a tool not listed here)");

qsizetype length(const QString &text)
{
    // The same measure that Section::length uses, so the budget, the sections and the final cut
    // count alike.
    return TextCut::weight(text);
}

// "name: type (required)", the type being up to four allowed values in quotes when there are some.
void appendSummaryItem(QString &summary, const MCPTool::Parameter &parameter)
{
    summary += parameter.name;
    summary += u": ";
    if (parameter.enumValues.isEmpty()) {
        summary += parameter.type;
    } else {
        // Four values at most: a, b, c, d, e and f come out as "a"|"b"|"c"|"d"|… with the ellipsis
        // outside the quotes, so that it does not read as an accepted value.
        const qsizetype shown = std::min(parameter.enumValues.size(), maxSummaryEnumValues);
        for (qsizetype i = 0; i < shown; ++i) {
            if (i > 0)
                summary += u'|';
            summary += u'"';
            summary += parameter.enumValues[i];
            summary += u'"';
        }
        if (parameter.enumValues.size() > maxSummaryEnumValues)
            summary += u"|…";
    }
    if (parameter.isRequired)
        summary += u" (required)";
}

} // namespace

QString MCPToolListing::parameterSummary(const MCPTool &tool)
{
    // Required parameters come first in this list, so they are the last to fall victim to the
    // limit of ten.
    const QList<MCPTool::Parameter> parameters = tool.parameters();
    QString summary;
    summary.reserve(160);
    summary += u'(';
    const qsizetype shown = std::min(parameters.size(), maxSummaryParameters);
    for (qsizetype i = 0; i < shown; ++i) {
        if (i > 0)
            summary += u", ";
        appendSummaryItem(summary, parameters[i]);
    }
    if (parameters.size() > maxSummaryParameters)
        summary += QStringLiteral(", +%1 more optional").arg(parameters.size() - maxSummaryParameters);
    summary += u')';
    return summary;
}

QStringList MCPToolListing::fairlyBudgetedSections(const QList<const MCPServiceListing *> &listings)
{
    // Holds positions instead of the listings themselves, so the sort decides only who is served
    // first while the sections keep the caller's order. Listings of equal length are served in the
    // order given.
    QList<qsizetype> order(listings.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](qsizetype a, qsizetype b) { return listings[a]->wholeLength() < listings[b]->wholeLength(); });

    QList<const MCPServiceListing::Section *> sections(listings.size());
    qsizetype remaining = listingBudget;
    qsizetype toPlace = listings.size();
    for (const qsizetype index : order) {
        // Each listing may use an equal part of what is left, and what a short one does not need
        // passes to the longer ones. With lengths 500, 4000 and 5000, the first share is 6000 / 3
        // = 2000 and the 500 fits whole; the next is 5500 / 2 = 2750, so the 4000 is shortened.
        // The last may then use all that remains. Serving a long listing first would cut it before
        // the spare room was known.
        const qsizetype share = remaining / std::max<qsizetype>(toPlace, 1);
        const MCPServiceListing &listing = *listings[index];
        // A listing that fits its share is asked for without a budget, which means every tool
        // line. The address of the returned reference is kept, so the listings must outlive the
        // copying of the texts below.
        sections[index] = &listing.section(share < listing.wholeLength() ? std::optional(share) : std::nullopt);
        // Subtracts what the section really takes, not its share, so unused room stays available.
        remaining -= sections[index]->length;
        --toPlace;
    }
    QStringList texts;
    for (const MCPServiceListing::Section *section : sections)
        texts << section->text;
    return texts;
}

std::optional<QString> MCPToolListing::instructionBlock(const QList<ListedService> &services)
{
    QList<const ListedService *> listed;
    QList<const MCPServiceListing *> listings;
    QStringList names;
    for (const ListedService &service : services) {
        if (!service.tools.isEmpty()) {
            listed << &service;
            // A service that has tools must also have its listing set, because the pointer is
            // dereferenced when the budget is shared out. The entries of `listed` point into
            // `services`, which therefore has to stay unchanged until the text is built.
            listings << service.listing.get();
            names << service.server.displayName;
        }
    }
    if (listed.isEmpty())
        return std::nullopt;

    const MCPServerDefinition &first = listed.first()->server;
    const QList<MCPTool> &firstTools = listed.first()->tools;
    // A tool with required arguments makes the better example, as its body shows real parameter
    // names. When the first service has none, its first tool is used with {} as the body; that
    // tool exists because services without tools were skipped.
    const auto withArguments = std::find_if(firstTools.cbegin(), firstTools.cend(),
                                            [](const MCPTool &tool) { return !tool.requiredParameterNames().isEmpty(); });
    const MCPTool &example = withArguments != firstTools.cend() ? *withArguments : firstTools.first();
    const QString exampleName = TextCut::withoutControlCharacters(example.name);

    QString listing = fairlyBudgetedSections(listings).join("\n\n");
    // The sections can fill the budget by themselves, and the blank lines joining them then push
    // the text over it. The cut leaves room for the note, so the model learns that the list goes
    // on.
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

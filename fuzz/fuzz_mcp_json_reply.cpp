// Feeds arbitrary bodies to the MCP client's reading of a JSON reply, as a tools/list page and as a tools/call
// result, checking what holds for any input: a failure is only ever an MCP error; every listed tool keeps a
// worked example that is a JSON object of exactly its required parameters; the listing a model is shown holds
// no control characters but its line feeds; a call's summary is never empty.

#include "mcp/MCPError.h"
#include "mcp/MCPReplies.h"
#include "mcp/MCPServiceListing.h"
#include "FuzzPromise.h"

#include <QJsonDocument>
#include <cstdio>
#include <cstdlib>

namespace {

void checkTool(const MCPTool &tool)
{
    const QJsonDocument example = QJsonDocument::fromJson(tool.exampleArgumentsJSON().toUtf8());
    require(example.isObject(), "worked example not a JSON object");
    QStringList keys = example.object().keys();
    QStringList required = tool.requiredParameterNames();
    required.sort();
    required.removeDuplicates();
    require(keys == required, "worked example keys differ from the required parameters");
    require(!tool.detailedSpec().isEmpty(), "empty parameter guide");
}

void checkListing(const QList<MCPTool> &tools, qsizetype budget)
{
    const MCPServiceListing listing(MCPServerDefinition{}, tools);
    const QString section = listing.section(budget).text;
    for (const QChar c : section)
        require(c == u'\n' || c.category() != QChar::Other_Control, "control character in the listing");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char *>(data), qsizetype(size));
    QJsonObject result;
    try {
        result = MCPReplies::resultOf(MCPReplies::payloadFromJson(body));
    } catch (const MCPError &error) {
        require(!error.text().isEmpty(), "an MCP error without a text");
        return 0;
    }
    const QList<MCPTool> tools = MCPReplies::toolsOfPage(result);
    for (const MCPTool &tool : tools)
        checkTool(tool);
    checkListing(tools, size > 0 ? data[0] * 8 : 0);
    require(!MCPReplies::toolResultOf(result).textSummary().isEmpty(), "empty call summary");
    return 0;
}

/*
 * Collects the name and arguments of each tool call under a numeric key, then writes the calls out
 * as fenced blocks in key order. Streamed fragments grow an entry over many deltas, while complete
 * calls are inserted whole. Names are interpreted only in fencedBlocks(), because a streamed name
 * may still be partial before the turn ends.
 */
#include "providers/ToolCallAccumulator.h"

#include "computer/DesktopControlTool.h"

#include <algorithm>
#include <cmath>

namespace {

qint64 callIndex(const QJsonValue &value)
{
    const double number = value.toDouble(std::nan(""));
    // The limit lies below 2^53, so each accepted index is exact as a double and fits the integer.
    // A missing or fractional index counts as 0.
    if (!value.isDouble() || std::trunc(number) != number || std::abs(number) > 1e15)
        return 0;
    return qint64(number);
}

QString fence(const QString &openingInfo, const QString &body)
{
    return QStringLiteral("```") + openingInfo + u'\n' + body + QStringLiteral("\n```");
}

QString mcpOpening(const QString &server, const QString &tool)
{
    // The two-argument form of arg() fills both places in one pass, so a "%2" inside the server
    // name is not replaced.
    return QStringLiteral("ovri:mcp server=\"%1\" tool=\"%2\"").arg(server, tool);
}

std::optional<QString> blockFor(const QString &name, const QString &arguments, const QHash<QString, NativeToolTarget> &nameMap)
{
    if (name.isEmpty())
        return std::nullopt;
    QString body = arguments.trimmed();
    if (body.isEmpty())
        body = QStringLiteral("{}");

    // The order decides: built-in names win over the map, and the map over splitting the name.
    if (name == QLatin1String("web_search"))
        return fence(QStringLiteral("ovri:search"), body);
    if (const auto tool = DesktopControlTool::tool(name))
        return fence(QStringLiteral("ovri:computer tool=\"%1\"").arg(DesktopTools::rawValue(*tool)), body);
    if (const auto target = nameMap.constFind(name); target != nameMap.constEnd())
        return fence(mcpOpening(target->server, target->tool), body);
    const qsizetype separator = name.indexOf(QLatin1String("__"));
    // Splits at the first "__": "files__read__all" gives server "files" and tool "read__all". Both
    // sides must be non-empty.
    if (separator > 0 && separator + 2 < name.size())
        return fence(mcpOpening(name.left(separator), name.mid(separator + 2)), body);
    return std::nullopt;
}

} // namespace

void ToolCallAccumulator::ingest(const QJsonObject &delta)
{
    const QJsonValue calls = delta.value(QLatin1String("tool_calls"));
    if (!calls.isArray())
        return;
    const QJsonArray array = calls.toArray();
    // One entry that is no object drops the whole delta, before anything is stored.
    if (!std::all_of(array.begin(), array.end(), [](const QJsonValue &call) { return call.isObject(); }))
        return;
    for (const QJsonValue &value : array) {
        const QJsonObject call = value.toObject();
        // Creates the entry on first sight; one that never gets a name makes no block.
        Partial &partial = m_partials[callIndex(call.value(QLatin1String("index")))];
        const QJsonValue function = call.value(QLatin1String("function"));
        if (!function.isObject())
            continue;
        const QJsonObject fields = function.toObject();
        if (const QJsonValue name = fields.value(QLatin1String("name")); name.isString())
            partial.name += name.toString();
        if (const QJsonValue arguments = fields.value(QLatin1String("arguments")); arguments.isString())
            partial.arguments += arguments.toString();
    }
}

void ToolCallAccumulator::ingestComplete(const QJsonArray &toolCalls)
{
    for (qsizetype position = 0; position < toolCalls.size(); ++position) {
        const QJsonObject function = toolCalls[position].toObject().value(QLatin1String("function")).toObject();
        const QJsonValue name = function.value(QLatin1String("name"));
        if (!name.isString())
            continue;
        // The map grows with each insert, so three named calls on an empty map get the keys 0, 2
        // and 4: gaps, but still in array order.
        const qint64 key = position + m_partials.size();
        m_partials.insert(key, {name.toString(), function.value(QLatin1String("arguments")).toString()});
    }
}

std::optional<QString> ToolCallAccumulator::fencedBlocks(const QHash<QString, NativeToolTarget> &nameMap) const
{
    // A hash has no order of its own, hence the sort.
    QList<qint64> indexes = m_partials.keys();
    std::sort(indexes.begin(), indexes.end());
    QStringList blocks;
    for (qint64 index : indexes) {
        const Partial &partial = m_partials[index];
        if (auto block = blockFor(partial.name, partial.arguments, nameMap))
            blocks << *block;
    }
    if (blocks.isEmpty())
        return std::nullopt;
    return QStringLiteral("\n\n") + blocks.join(QStringLiteral("\n\n"));
}

/*
 * Writes files and parser events as one line of text each. The list overloads call the single ones
 * and join the lines, and `quoted` escapes line breaks in the strings, so that one line stays one
 * item. The declarations at the end let test data columns hold the parser's types.
 */
#pragma once
// Readable forms of parser values, so a failed comparison shows what differs.

#include "agent/WorkspaceFileSet.h"
#include "agent/WorkspaceParser.h"

#include <QMetaType>
#include <QStringList>

namespace AgentTestSupport {

// A missing value reads as none without quotes, while the text none reads as "none", so a failed
// comparison tells the two apart.
inline QString quoted(const std::optional<QString> &text)
{
    if (!text)
        return QStringLiteral("none");
    QString escaped = *text;
    // The backslash has to be escaped first, because the later replacements add backslashes of
    // their own. A line break becomes \n here; with the backslash step last it would become \\n.
    escaped.replace('\\', "\\\\").replace('"', "\\\"").replace('\n', "\\n").replace('\r', "\\r");
    return '"' + escaped + '"';
}

inline QString describe(const WorkspaceFile &file)
{
    // One call with all four arguments fills the placeholders in a single pass, so a "%1" inside a
    // file's content is kept as text.
    return QStringLiteral("%1 lang=%2 content=%3 %4")
        .arg(quoted(file.path), quoted(file.language), quoted(file.content),
             file.isComplete ? "complete" : "open");
}

inline QString describe(const WorkspaceParser::Event &event)
{
    using namespace WorkspaceParser;
    // The last branch takes every event type not named above it, so a type added to the variant
    // reads as "list" until it gets its own branch.
    return std::visit(
        [](const auto &e) -> QString {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, WriteEvent>)
                return "write(" + describe(e.file) + ")";
            else if constexpr (std::is_same_v<E, EditEvent>)
                return "edit(" + quoted(e.path) + ", "
                       + (e.payload ? quoted(e.payload->search) + " -> " + quoted(e.payload->replace)
                                    : QStringLiteral("no payload"))
                       + (e.isClosed ? "" : ", not closed") + ")";
            else if constexpr (std::is_same_v<E, RunEvent>)
                return "run(" + quoted(e.path) + ")";
            else if constexpr (std::is_same_v<E, ReadEvent>)
                return "read(" + quoted(e.path) + ")";
            else if constexpr (std::is_same_v<E, MCPCallEvent>)
                return "mcp(" + quoted(e.server) + ", " + quoted(e.tool) + ", " + quoted(e.argumentsJSON) + ")";
            else if constexpr (std::is_same_v<E, WebSearchEvent>)
                return "search(" + quoted(e.argumentsJSON) + ")";
            else if constexpr (std::is_same_v<E, ComputerCallEvent>)
                return "computer(" + quoted(e.tool) + ", " + quoted(e.argumentsJSON) + ")";
            else
                return QStringLiteral("list");
        },
        event);
}

inline QString describe(const QList<WorkspaceParser::Event> &events)
{
    QStringList lines;
    for (const auto &event : events)
        lines << describe(event);
    return lines.join("\n");
}

inline QString describe(const QList<WorkspaceFile> &files)
{
    QStringList lines;
    for (const auto &file : files)
        lines << describe(file);
    return lines.join("\n");
}

} // namespace AgentTestSupport

// These stand outside the namespace because the macro specializes a template of Qt's own.
Q_DECLARE_METATYPE(QList<WorkspaceParser::Event>)
Q_DECLARE_METATYPE(WorkspaceParser::FenceInfo)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<WorkspaceParser::EditPayload>)
Q_DECLARE_METATYPE(WorkspaceParser::EditOutcome)

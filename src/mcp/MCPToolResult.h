#pragma once

#include <QList>
#include <QString>

// One entry of a tool call's "content": its text for a text entry, its type for anything else.
struct MCPContentBlock {
    enum class Kind { text, other };
    Kind kind = Kind::text;
    QString value; // the text of a text block, the type of any other ("unknown" when it named none)

    static MCPContentBlock text(const QString &text) { return {Kind::text, text}; }
    static MCPContentBlock other(const QString &type) { return {Kind::other, type}; }

    bool operator==(const MCPContentBlock &) const = default;
};

// The result of one tool call.
struct MCPToolResult {
    QList<MCPContentBlock> content;
    bool isError = false; // the service reported that the call failed

    // The texts of all text blocks joined by line feeds; "(no text content returned)" when that is empty.
    QString textSummary() const;

    bool operator==(const MCPToolResult &) const = default;
};

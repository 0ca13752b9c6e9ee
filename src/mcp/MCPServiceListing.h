#pragma once

#include "mcp/MCPServerDefinition.h"
#include "mcp/MCPTool.h"

#include <QList>
#include <QString>
#include <optional>

// One service's section of the tool listing the model reads: its heading and one line per tool, built and
// counted once. A section is rendered for a budget of characters, and the last rendering is kept, so a
// listing built again after another service changed costs this service nothing while its share stays.
class MCPServiceListing {
public:
    struct Section {
        QString text;
        qsizetype length; // in the characters a limit counts (TextCut::weight)
    };

    MCPServiceListing(const MCPServerDefinition &server, const QList<MCPTool> &tools);

    // The length of the section with every tool line in it.
    qsizetype wholeLength() const { return m_wholeLength; }

    // The heading and the lines, in listed order, whose lengths fit `budget` (all of them without one);
    // the tools that did not fit are named on a last line.
    const Section &section(std::optional<qsizetype> budget) const;

private:
    struct ToolLine {
        QString name;
        QString text;
        qsizetype characters;
        qsizetype length;
    };

    Section render(std::optional<qsizetype> budget) const;

    QString m_heading;
    qsizetype m_headingCharacters;
    QList<ToolLine> m_tools;
    qsizetype m_wholeLength;
    mutable bool m_hasRendered = false;
    mutable std::optional<qsizetype> m_renderedBudget;
    mutable Section m_rendered;
};

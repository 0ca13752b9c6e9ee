#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>

// One tool as a connected MCP service listed it.
struct MCPTool {
    QString name;
    std::optional<QString> description;
    QJsonObject inputSchema; // as the service sent it; empty when it gave none

    // The names that the schema's "required" array lists and that are also keys of its "properties",
    // in ascending order.
    QStringList requiredParameterNames() const;

    // The tool's parameter guide for the model: one line per parameter, required ones first.
    QString detailedSpec() const;

    bool operator==(const MCPTool &) const = default;
};

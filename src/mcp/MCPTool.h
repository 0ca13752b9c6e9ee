#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// One tool as a connected MCP service listed it.
struct MCPTool {
    // One property of the tool's input schema.
    struct Parameter {
        QString name;
        QString type; // the schema's type word, or "any"
        bool isRequired = false;
        QStringList enumValues; // the allowed values as plain text, in schema order
        std::optional<QString> description;

        bool operator==(const Parameter &) const = default;
    };

    QString name;
    std::optional<QString> description;
    QJsonObject inputSchema; // as the service sent it; empty when it gave none

    // The schema's properties, required ones first, each group in ascending order of name. A "required"
    // that is not a list of texts requires nothing; required names without a property are left out.
    QList<Parameter> parameters() const;

    // The names of the required parameters, in parameter order.
    QStringList requiredParameterNames() const;

    // The tool's parameter guide for the model: one line per parameter, required ones first.
    QString detailedSpec() const;

    // An arguments object for the required parameters, as JSON: the first allowed value when there are some
    // (of its own JSON type), otherwise a placeholder of the parameter's type.
    QString exampleArgumentsJSON() const;

    bool operator==(const MCPTool &) const = default;
};

/*
 * Turns a tool's JSON input schema into text a model can read. The schema is parsed in
 * parameters(), and the required names and the parameter guide are built from its result, so order
 * and "required" mean the same in both. The worked example takes its names from there too but goes
 * back to the raw schema for values, because Parameter holds enum values only as text and their
 * JSON type would be lost. Nothing is cached: each call parses the schema again.
 */
#include "mcp/MCPTool.h"

#include "core/TextCut.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <algorithm>

namespace {

constexpr qsizetype maxEnumEntries = 12;
constexpr qsizetype maxParameterDescriptionLength = 140;

// A JSON value as plain text: strings unquoted, numbers and other values as JSON writes them.
QString plainText(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        // A whole number within 64 bits is written without exponent or fraction.
        const double number = value.toDouble();
        // For a number that is not whole, toInteger() gives its default 0, so 1.5 is compared with
        // 0 and falls through to the line below, while 3.0 gives "3". Printing the integer keeps
        // all digits of a large whole number that a double would round.
        if (number == double(value.toInteger()))
            return QString::number(value.toInteger());
        return QString::number(number, 'g', QLocale::FloatingPointShortest);
    }
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Undefined:
        break;
    }
    return {};
}

// The schema's "required" when it is a list of texts only; otherwise nothing is required.
QStringList requiredNames(const QJsonObject &schema)
{
    // One entry that is not a text discards the whole list: ["id", 3] makes nothing required, not
    // even "id". A missing or non-array "required" gives an empty array and so an empty list.
    QStringList names;
    for (const QJsonValue &entry : schema.value("required").toArray()) {
        if (!entry.isString())
            return {};
        names << entry.toString();
    }
    return names;
}

// Yields for example "  mode (string, required) — one of: fast | slow — How to run". The type
// stays in the line even when allowed values follow it.
QString parameterLine(const MCPTool::Parameter &parameter)
{
    QString line = "  " + parameter.name + " (" + parameter.type;
    if (parameter.isRequired)
        line += ", required";
    line += ")";
    // first() needs a count within the list, hence the minimum: 3 values are joined whole, of 20
    // the first 12.
    if (!parameter.enumValues.isEmpty())
        line += " — one of: " + parameter.enumValues.first(std::min(parameter.enumValues.size(), maxEnumEntries)).join(" | ");
    if (parameter.description && !parameter.description->isEmpty()) {
        QString text = *parameter.description;
        // A line feed in the description would break the rule of one line per parameter. The
        // replacement comes before the cut, and the ellipsis is added on top of the 140.
        text.replace('\n', ' ');
        if (TextCut::exceeds(text, maxParameterDescriptionLength))
            text = TextCut::head(text, maxParameterDescriptionLength) + "…";
        line += " — " + text;
    }
    return line;
}

// The value the worked example shows for a required parameter whose property is `property`.
QJsonValue exampleValue(const QJsonObject &property)
{
    // Allowed values win over the type, since a placeholder such as "example" could be a value the
    // tool rejects.
    const QJsonArray choices = property.value("enum").toArray();
    if (!choices.isEmpty())
        return choices.first();
    // A "type" that is missing or is itself a list, such as ["string", "null"], reads as an empty
    // text here and ends at the text placeholder.
    const QString type = property.value("type").toString();
    if (type == "number" || type == "integer")
        return 1;
    if (type == "boolean")
        return true;
    if (type == "array")
        return QJsonArray();
    if (type == "object")
        return QJsonObject();
    return QStringLiteral("example");
}

} // namespace

QList<MCPTool::Parameter> MCPTool::parameters() const
{
    const QJsonValue propertiesValue = inputSchema.value("properties");
    if (!propertiesValue.isObject())
        return {};
    const QJsonObject properties = propertiesValue.toObject();
    const QStringList required = requiredNames(inputSchema);

    QList<Parameter> parameters;
    for (auto entry = properties.begin(); entry != properties.end(); ++entry) {
        // A property that is not an object becomes an empty one, so it is still listed, with type
        // "any" and no allowed values or description.
        const QJsonObject property = entry.value().toObject();
        const QJsonValue type = property.value("type");
        Parameter parameter{entry.key(), type.isString() ? type.toString() : QStringLiteral("any"),
                            required.contains(entry.key()), {}, std::nullopt};
        for (const QJsonValue &choice : property.value("enum").toArray())
            parameter.enumValues << plainText(choice);
        if (const QJsonValue description = property.value("description"); description.isString())
            parameter.description = description.toString();
        parameters << parameter;
    }
    // The object's keys come in ascending order already; required ones move to the front.
    std::stable_partition(parameters.begin(), parameters.end(), [](const Parameter &p) { return p.isRequired; });
    return parameters;
}

QStringList MCPTool::requiredParameterNames() const
{
    QStringList names;
    // Going through parameters() leaves out required names that have no property, which keeps the
    // worked example to parameters the guide also shows.
    for (const Parameter &parameter : parameters()) {
        if (parameter.isRequired)
            names << parameter.name;
    }
    return names;
}

QString MCPTool::detailedSpec() const
{
    const QList<Parameter> all = parameters();
    if (all.isEmpty())
        return name + " takes no arguments — use {} as the body.";
    QStringList lines;
    for (const Parameter &parameter : all)
        lines << parameterLine(parameter);
    return "Parameters for " + name + ":\n" + lines.join("\n");
}

QString MCPTool::exampleArgumentsJSON() const
{
    // Only required parameters are filled in: a required text "title" and integer "count" give
    // {"count":1,"title":"example"}, with keys in QJsonObject's own ascending order. Without
    // required parameters the result is {}.
    const QJsonObject properties = inputSchema.value("properties").toObject();
    QJsonObject arguments;
    for (const QString &required : requiredParameterNames())
        arguments.insert(required, exampleValue(properties.value(required).toObject()));
    return QString::fromUtf8(QJsonDocument(arguments).toJson(QJsonDocument::Compact));
}

#include "mcp/MCPTool.h"

#include "core/TextCut.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <algorithm>

namespace {

constexpr qsizetype maxEnumEntries = 12;
constexpr qsizetype maxDescriptionLength = 140;

// A JSON value as plain text: strings unquoted, numbers and other values as JSON writes them.
QString plainText(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        const double number = value.toDouble();
        if (number == double(qint64(number)))
            return QString::number(qint64(number));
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

QString parameterLine(const QString &name, const QJsonObject &property, bool required)
{
    const QJsonValue type = property.value("type");
    QString line = "  " + name + " (" + (type.isString() ? type.toString() : QStringLiteral("any"));
    if (required)
        line += ", required";
    line += ")";

    const QJsonArray choices = property.value("enum").toArray();
    if (!choices.isEmpty()) {
        QStringList shown;
        for (qsizetype i = 0; i < std::min(choices.size(), maxEnumEntries); ++i)
            shown << plainText(choices.at(i));
        line += " — one of: " + shown.join(" | ");
    }

    const QJsonValue description = property.value("description");
    if (description.isString() && !description.toString().isEmpty()) {
        QString text = description.toString();
        text.replace('\n', ' ');
        if (TextCut::exceeds(text, maxDescriptionLength))
            text = TextCut::head(text, maxDescriptionLength) + "…";
        line += " — " + text;
    }
    return line;
}

} // namespace

QStringList MCPTool::requiredParameterNames() const
{
    const QJsonObject properties = inputSchema.value("properties").toObject();
    QStringList names;
    for (const QJsonValue &entry : inputSchema.value("required").toArray()) {
        if (entry.isString() && properties.contains(entry.toString()) && !names.contains(entry.toString()))
            names << entry.toString();
    }
    std::sort(names.begin(), names.end());
    return names;
}

QString MCPTool::detailedSpec() const
{
    const QJsonObject properties = inputSchema.value("properties").toObject();
    if (properties.isEmpty())
        return name + " takes no arguments — use {} as the body.";

    const QStringList required = requiredParameterNames();
    QStringList lines;
    for (const QString &parameter : required)
        lines << parameterLine(parameter, properties.value(parameter).toObject(), true);
    for (const QString &parameter : properties.keys()) { // keys() is in ascending order
        if (!required.contains(parameter))
            lines << parameterLine(parameter, properties.value(parameter).toObject(), false);
    }
    return "Parameters for " + name + ":\n" + lines.join("\n");
}

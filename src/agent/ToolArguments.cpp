/*
 * Serves both ends of a tool call: a block's JSON body is parsed and checked for the names a tool
 * requires, and the tool's answer is shortened for the model.
 */
#include "agent/ToolArguments.h"

#include "core/TextCut.h"

#include <QJsonDocument>

std::optional<QJsonObject> ToolArguments::parseJSONObject(const QString &body)
{
    const QString trimmed = body.trimmed();
    // A tool without parameters may be called with no body, which the JSON parser would report as
    // an error.
    if (trimmed.isEmpty())
        return QJsonObject();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(trimmed.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

QString ToolArguments::cutForModel(const QString &text, qsizetype limit)
{
    if (!TextCut::exceeds(text, limit))
        return text;
    // The note is added after the cut, so the result can run past `limit` by the note's length.
    return TextCut::head(text, limit) +
           "\n…(truncated — ask a narrower question if you need what's past this point)";
}

QStringList ToolArguments::missingNames(const QJsonObject &arguments, const QStringList &required)
{
    QStringList missing;
    for (const QString &name : required) {
        if (!arguments.contains(name))
            missing << name;
    }
    return missing;
}

QString ToolArguments::missingArgumentsError(const QStringList &missing)
{
    return QStringLiteral("ERROR: missing required argument") + (missing.size() > 1 ? "s" : "") + ": " +
           missing.join(", ");
}

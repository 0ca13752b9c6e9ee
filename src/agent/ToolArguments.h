#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>

// Reading the JSON body of a tool block, and cutting what a tool answered before it goes to the model.
namespace ToolArguments {

// The body as a JSON object: empty for a body of only white space; none when it is not JSON or its top level
// is not an object.
std::optional<QJsonObject> parseJSONObject(const QString &body);

// The most characters of one tool's answer that go to the model.
inline constexpr qsizetype toolOutputLimit = 12000;

// Text for the model: its first `limit` characters and a note asking for a narrower question when it is longer.
QString cutForModel(const QString &text, qsizetype limit = toolOutputLimit);

// The names of `required` that are not keys of `arguments` (whatever their value), in the order given.
QStringList missingNames(const QJsonObject &arguments, const QStringList &required);

// "ERROR: missing required argument: a" or "…arguments: a, b" for the names that are missing.
QString missingArgumentsError(const QStringList &missing);

} // namespace ToolArguments

#pragma once

#include <QString>
#include <QStringList>

// How a tool-results card reads its message: a tool-results text or a preview-errors text, and one short
// line per tool call or error.
namespace ToolResultsSummary {

bool isPreviewErrors(const QString &content);
QString title(const QString &content);
QString icon(const QString &content);
// Preview errors: the first three error lines. Tool results: each "### " heading, with the outcome line
// below it when that line tells one; "results" when there is no heading at all.
QStringList summaryItems(const QString &content);

} // namespace ToolResultsSummary

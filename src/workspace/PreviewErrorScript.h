#pragma once

#include <QString>
#include <optional>

// The script the live preview puts into every page and frame before the page's own scripts: it reports each
// uncaught script error and unhandled promise rejection as one line of text on the page's console, marked
// so that the preview can tell its reports from the page's own console output.
namespace PreviewErrorScript {

QString source();

// The error text of a console message the script wrote; none for any other message.
std::optional<QString> reportedError(const QString &consoleMessage);

} // namespace PreviewErrorScript

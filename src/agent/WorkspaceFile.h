#pragma once

#include <QString>
#include <QStringView>
#include <optional>

// One file of a chat's code workspace, as the latest write or edit block left it.
struct WorkspaceFile {
    QString path;                    // relative, normalised by WorkspaceParser::sanitizePath
    std::optional<QString> language; // lower-cased language word of the block's opening line
    QString content;                 // the body lines joined by "\n", no line feed after the last
    bool isComplete = false;         // the block was closed by its fence, or its text was final

    bool operator==(const WorkspaceFile &) const = default;

    // 0 for empty content; otherwise the pieces between line feeds (a trailing line feed adds a line).
    int lineCount() const { return lineCount(content); }
    static int lineCount(QStringView text) { return text.isEmpty() ? 0 : int(text.count(u'\n')) + 1; }
};

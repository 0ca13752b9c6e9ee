/*
 * Derives what the panel shows from the file list and a few flags, and keeps no state. Choices try
 * the preferred file first and then take the first match in list order. The file pointers returned
 * point into the caller's list, so they hold only while that list lives unchanged.
 */
#include "workspace/WorkspacePanelRules.h"

#include "workspace/WorkspaceRunner.h"

#include <algorithm>

namespace {

// Looks for the dot in the file name alone, so "v1.2/readme" has no extension; "a.tar.GZ" gives
// "gz".
QString extensionOf(const QString &path)
{
    const QString name = WorkspacePanelRules::fileName(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.sliced(dot + 1).toLower();
}

template <typename Predicate>
const WorkspaceFile *firstWhere(const QList<WorkspaceFile> &files, Predicate predicate)
{
    const auto found = std::find_if(files.cbegin(), files.cend(), predicate);
    return found == files.cend() ? nullptr : &*found;
}

// Asks the same table that a run uses to pick its interpreter, so the two agree on what is
// runnable.
bool canRun(const WorkspaceFile &file)
{
    return WorkspaceRunner::command(file.path).has_value();
}

} // namespace

namespace WorkspacePanelRules {

const WorkspaceFile *selectedFile(const QList<WorkspaceFile> &files, const std::optional<QString> &selectedPath)
{
    if (selectedPath) {
        if (const WorkspaceFile *chosen = firstWhere(files, [&](const WorkspaceFile &f) { return f.path == *selectedPath; }))
            return chosen;
    }
    return files.isEmpty() ? nullptr : &files.first();
}

bool isStreamingFiles(const QList<WorkspaceFile> &files, bool isGenerating)
{
    // Both conditions count: a file left incomplete after generation has ended is not streaming.
    return isGenerating && std::any_of(files.cbegin(), files.cend(), [](const WorkspaceFile &f) { return !f.isComplete; });
}

const WorkspaceFile *htmlEntryFile(const QList<WorkspaceFile> &files)
{
    // Searches the whole list before any other page is considered, so "site/Index.html" wins over
    // an earlier "about.html".
    if (const WorkspaceFile *index = firstWhere(files, [](const WorkspaceFile &f) {
            return fileName(f.path).toLower() == QLatin1String("index.html");
        }))
        return index;
    return firstWhere(files, [](const WorkspaceFile &f) {
        const QString extension = extensionOf(f.path);
        return extension == QLatin1String("html") || extension == QLatin1String("htm");
    });
}

const WorkspaceFile *runEntryFile(const QList<WorkspaceFile> &files, const WorkspaceFile *selected)
{
    if (selected && canRun(*selected))
        return selected;
    return firstWhere(files, canRun);
}

QString runHelp(bool isRunning, bool hasHtmlEntry, const WorkspaceFile *runEntry)
{
    // The order decides: a running program comes first, then a page, so a workspace with both
    // index.html and app.py offers the preview.
    if (isRunning)
        return QStringLiteral("Stop the running program");
    if (hasHtmlEntry)
        return QStringLiteral("Run the site in a live preview");
    if (!runEntry)
        return QStringLiteral("Nothing runnable yet — supported: websites, Python, JavaScript, Swift, Ruby, PHP, Bash, Go");
    return "Run " + fileName(runEntry->path);
}

QString fileCount(qsizetype count)
{
    return QString::number(count) + (count == 1 ? QStringLiteral(" file") : QStringLiteral(" files"));
}

QString exportMessage(qsizetype count)
{
    return "Choose a folder — the workspace's " + fileCount(count) + " will be saved into it.";
}

QString consolePlaceholder(const WorkspaceFile *runEntry)
{
    return runEntry ? "Press Run to execute " + fileName(runEntry->path) + "."
                    : QStringLiteral("Program output will appear here.");
}

QString gutter(int lineCount)
{
    const int count = std::max(lineCount, 1);
    QString text;
    text.reserve(count * 5);
    for (int line = 1; line <= count; ++line) {
        if (line > 1)
            text += u'\n';
        text += QString::number(line);
    }
    return text;
}

QString fileName(const QString &path)
{
    // "src/main.py" gives "main.py"; a path without a slash comes back whole.
    return path.section(u'/', -1);
}

} // namespace WorkspacePanelRules

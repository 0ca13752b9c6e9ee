#include "workspace/RunFolder.h"

#include "platform/ConfinedFolder.h"
#include "platform/PrivateTempFolder.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool isSingleComponent(const QString &name)
{
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') && !name.contains(QChar(0));
}

// Removes the folder with everything in it. A program of an earlier run may have put a link (or a file) in its
// place: only that entry goes, never what a link points to.
void removeFolder(const QString &folder)
{
    const QFileInfo entry(folder);
    if (entry.isDir() && !entry.isSymLink())
        QDir(folder).removeRecursively();
    else
        QFile::remove(folder);
}

} // namespace

QString RunFolder::prepare(const QString &workspaceKey, const QList<WorkspaceFile> &files, QStringList &skipped,
                           QString &error)
{
    if (!isSingleComponent(workspaceKey)) {
        error = "“" + workspaceKey + "” is not a valid workspace name.";
        return {};
    }
    const QString runs = PrivateTempFolder::folder(QStringLiteral("OvriDesktopRun"), error);
    if (runs.isEmpty())
        return {};
    const QString folder = runs + '/' + workspaceKey;
    removeFolder(folder);
    if (!QDir().mkpath(folder) || QFileInfo(folder).isSymLink()) {
        error = "The folder “" + workspaceKey + "” couldn't be created.";
        return {};
    }
    for (const WorkspaceFile &file : files) {
        QString reason;
        if (!ConfinedFolder::writeFile(folder, file.path, file.content.toUtf8(), reason))
            skipped << "Could not write “" + file.path + "”: " + reason + " — skipped.";
    }
    return folder;
}

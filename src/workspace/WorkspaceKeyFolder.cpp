#include "workspace/WorkspaceKeyFolder.h"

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

QString WorkspaceKeyFolder::recreate(const QString &kind, const QString &workspaceKey, QString &error)
{
    if (!isSingleComponent(workspaceKey)) {
        error = "“" + workspaceKey + "” is not a valid workspace name.";
        return {};
    }
    const QString parent = PrivateTempFolder::folder(kind, error);
    if (parent.isEmpty())
        return {};
    const QString folder = parent + '/' + workspaceKey;
    removeFolder(folder);
    if (!QDir().mkpath(folder) || QFileInfo(folder).isSymLink()) {
        error = "The folder “" + workspaceKey + "” couldn't be created.";
        return {};
    }
    return folder;
}

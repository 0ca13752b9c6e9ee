/*
 * Turns a list of workspace files into a folder on disk: recreate() supplies the folder, each file
 * is then written below it, and remove() finds the same folder through the shared kind name.
 */
#include "workspace/PreviewFolder.h"

#include "platform/ConfinedFolder.h"
#include "workspace/WorkspaceKeyFolder.h"

namespace {
const QString previewFolderKind = QStringLiteral("OvriDesktopPreview");
} // namespace

QString PreviewFolder::write(const QString &workspaceKey, const QList<WorkspaceFile> &files, QString &error)
{
    const QString folder = WorkspaceKeyFolder::recreate(previewFolderKind, workspaceKey, error);
    if (folder.isEmpty())
        return {};
    for (const WorkspaceFile &file : files) {
        QString reason;
        if (!ConfinedFolder::writeFile(folder, file.path, file.content.toUtf8(), reason)) {
            // Files written before this one are left in the folder.
            error = "Could not write “" + file.path + "”: " + reason;
            return {};
        }
    }
    return folder;
}

void PreviewFolder::remove(const QStringList &workspaceKeys)
{
    WorkspaceKeyFolder::remove(previewFolderKind, workspaceKeys);
}

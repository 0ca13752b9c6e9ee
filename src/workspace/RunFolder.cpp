/*
 * Fills a fresh folder for a run in the same way as the preview's, but under its own kind name, so
 * that neither replaces the other's files, and carries on past files that fail.
 */
#include "workspace/RunFolder.h"

#include "platform/ConfinedFolder.h"
#include "workspace/WorkspaceKeyFolder.h"

namespace {
const QString runFolderKind = QStringLiteral("OvriDesktopRun");
} // namespace

QString RunFolder::prepare(const QString &workspaceKey, const QList<WorkspaceFile> &files, QStringList &skipped,
                           QString &error)
{
    const QString folder = WorkspaceKeyFolder::recreate(runFolderKind, workspaceKey, error);
    if (folder.isEmpty())
        return {};
    for (const WorkspaceFile &file : files) {
        QString reason;
        // Lines are added to what the caller's list already holds; a failure here leaves `error`
        // untouched.
        if (!ConfinedFolder::writeFile(folder, file.path, file.content.toUtf8(), reason))
            skipped << "Could not write “" + file.path + "”: " + reason + " — skipped.";
    }
    return folder;
}

void RunFolder::remove(const QStringList &workspaceKeys)
{
    WorkspaceKeyFolder::remove(runFolderKind, workspaceKeys);
}

#include "workspace/RunFolder.h"

#include "platform/ConfinedFolder.h"
#include "workspace/WorkspaceKeyFolder.h"

QString RunFolder::prepare(const QString &workspaceKey, const QList<WorkspaceFile> &files, QStringList &skipped,
                           QString &error)
{
    const QString folder = WorkspaceKeyFolder::recreate(QStringLiteral("OvriDesktopRun"), workspaceKey, error);
    if (folder.isEmpty())
        return {};
    for (const WorkspaceFile &file : files) {
        QString reason;
        if (!ConfinedFolder::writeFile(folder, file.path, file.content.toUtf8(), reason))
            skipped << "Could not write “" + file.path + "”: " + reason + " — skipped.";
    }
    return folder;
}

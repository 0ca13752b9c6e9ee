/*
 * Checks which workspace files a folder already holds and writes them there one by one, with
 * ConfinedFolder doing the file access.
 */
#include "workspace/WorkspaceExport.h"

#include "platform/ConfinedFolder.h"

QStringList WorkspaceExport::existingPaths(const QString &folder, const QList<WorkspaceFile> &files)
{
    QStringList existing;
    for (const WorkspaceFile &file : files) {
        if (ConfinedFolder::exists(folder, file.path))
            existing << file.path;
    }
    return existing;
}

WorkspaceExport::Outcome WorkspaceExport::write(const QString &folder, const QList<WorkspaceFile> &files)
{
    Outcome outcome;
    for (const WorkspaceFile &file : files) {
        QString reason;
        if (!ConfinedFolder::writeFile(folder, file.path, file.content.toUtf8(), reason, ConfinedFolder::Use::kept)) {
            outcome.error = "Could not save “" + file.path + "”: " + reason;
            return outcome;
        }
        // Stays set when a later file fails, so only an empty `error` tells that the export is
        // complete.
        if (outcome.firstWritten.isEmpty())
            outcome.firstWritten = folder + '/' + file.path;
    }
    return outcome;
}

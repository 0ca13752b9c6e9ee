#include "workspace/RunFolder.h"

#include "platform/PrivateTempFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

namespace {

bool isSingleComponent(const QString &name)
{
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') && !name.contains(QChar(0));
}

// Relative, "/"-separated, without empty, "." or ".." pieces: it cannot reach outside the run folder.
bool staysInside(const QString &path)
{
    const QStringList pieces = path.split('/');
    return std::all_of(pieces.cbegin(), pieces.cend(), isSingleComponent);
}

bool writeFile(const QString &folder, const WorkspaceFile &file, QString &error)
{
    if (!staysInside(file.path)) {
        error = "“" + file.path + "” is not a path inside the workspace.";
        return false;
    }
    const QString target = folder + '/' + file.path;
    const QString parent = QFileInfo(target).path();
    if (!QDir().mkpath(parent)) {
        error = "The folder “" + QFileInfo(parent).fileName() + "” couldn't be created.";
        return false;
    }
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(file.content.toUtf8()) < 0 || !out.commit()) {
        error = "The file “" + file.path + "” couldn't be saved: " + out.errorString();
        return false;
    }
    return true;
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

QString RunFolder::prepare(const QString &workspaceKey, const QList<WorkspaceFile> &files, QString &error)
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
    if (!QDir().mkpath(folder)) {
        error = "The folder “" + workspaceKey + "” couldn't be created.";
        return {};
    }
    for (const WorkspaceFile &file : files) {
        if (!writeFile(folder, file, error))
            return {};
    }
    return folder;
}

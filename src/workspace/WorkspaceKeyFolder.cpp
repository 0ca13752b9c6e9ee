#include "workspace/WorkspaceKeyFolder.h"

#include "core/JsonFields.h"
#include "platform/FolderRemoval.h"
#include "platform/PrivateTempFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>

namespace {

// Folders put aside start with this; workspace keys never do.
const QString setAsidePrefix = QStringLiteral(".removing-");

bool isSingleComponent(const QString &name)
{
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') && !name.contains(QChar(0));
}

// Moves what is at `folder` out of the way, under a fresh name in `parent`: a program of the key's earlier
// run may still be at work in it, and keeps working in the moved folder, not in the one made next.
void setAside(const QString &parent, const QString &folder)
{
    const QFileInfo entry(folder);
    if (!entry.exists() && !entry.isSymLink())
        return;
    if (!QDir().rename(folder, parent + '/' + setAsidePrefix + JsonFields::uuidText(QUuid::createUuid())))
        FolderRemoval::removeTree(folder);
}

// Removes every folder put aside so far; what a program still fills stays until a later call.
void removeSetAside(const QString &parent)
{
    const QStringList names = QDir(parent).entryList({setAsidePrefix + '*'}, QDir::AllEntries | QDir::Hidden |
                                                                                  QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : names)
        FolderRemoval::removeTree(parent + '/' + name);
}

} // namespace

void WorkspaceKeyFolder::remove(const QString &kind, const QStringList &workspaceKeys)
{
    QString error;
    const QString parent = PrivateTempFolder::folder(kind, error);
    if (parent.isEmpty())
        return;
    for (const QString &key : workspaceKeys) {
        if (isSingleComponent(key) && !key.startsWith(setAsidePrefix))
            setAside(parent, parent + '/' + key);
    }
    removeSetAside(parent);
}

QString WorkspaceKeyFolder::recreate(const QString &kind, const QString &workspaceKey, QString &error)
{
    if (!isSingleComponent(workspaceKey) || workspaceKey.startsWith(setAsidePrefix)) {
        error = "“" + workspaceKey + "” is not a valid workspace name.";
        return {};
    }
    const QString parent = PrivateTempFolder::folder(kind, error);
    if (parent.isEmpty())
        return {};
    const QString folder = parent + '/' + workspaceKey;
    setAside(parent, folder);
    removeSetAside(parent);
    if (!QDir().mkpath(folder) || QFileInfo(folder).isSymLink()) {
        error = "The folder “" + workspaceKey + "” couldn't be created.";
        return {};
    }
    return folder;
}

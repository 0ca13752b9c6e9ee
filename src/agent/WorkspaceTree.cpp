#include "agent/WorkspaceTree.h"

#include <QCollator>
#include <QHash>
#include <algorithm>

namespace WorkspaceTree {

QList<WorkspaceTreeNode> build(const QList<WorkspaceFile> &files)
{
    QList<Entry> entries;
    entries.reserve(files.size());
    for (const WorkspaceFile &file : files)
        entries.append({file.path.split(u'/', Qt::SkipEmptyParts), file.path});
    return nodes(entries, QString());
}

QList<WorkspaceTreeNode> nodes(const QList<Entry> &entries, const QString &prefix)
{
    QList<WorkspaceTreeNode> fileNodes;
    QStringList folderNames; // first-seen order
    QHash<QString, QList<Entry>> folderEntries;
    for (const Entry &entry : entries) {
        if (entry.remainingPieces.isEmpty())
            continue;
        if (entry.remainingPieces.size() == 1) {
            fileNodes.append({entry.remainingPieces.first(), entry.fullPath, false, {}});
            continue;
        }
        const QString &folder = entry.remainingPieces.first();
        if (!folderEntries.contains(folder))
            folderNames.append(folder);
        folderEntries[folder].append({entry.remainingPieces.mid(1), entry.fullPath});
    }

    QCollator collator; // the user's locale
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(folderNames.begin(), folderNames.end(),
                     [&](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });

    QList<WorkspaceTreeNode> level;
    level.reserve(folderNames.size() + fileNodes.size());
    for (const QString &name : folderNames) {
        const QString path = prefix.isEmpty() ? name : prefix + u'/' + name;
        level.append({name, path, true, nodes(folderEntries.value(name), path)});
    }
    level.append(fileNodes);
    return level;
}

} // namespace WorkspaceTree

#include "agent/WorkspaceTree.h"

#include "core/LocalizedOrder.h"

#include <QCollator>
#include <QHash>
#include <QStringList>
#include <algorithm>

namespace WorkspaceTree {

namespace {

// One file on its way down the tree.
struct Entry {
    QStringList pieces;      // every piece of the file's path
    qsizetype placed = 0;    // how many leading pieces the folders above this level took
    QString fullPath;

    qsizetype remaining() const { return pieces.size() - placed; }
};

QList<WorkspaceTreeNode> nodes(const QList<Entry> &entries, const QString &prefix, const QCollator &collator)
{
    QList<WorkspaceTreeNode> fileNodes;
    QStringList folderNames; // first-seen order
    QHash<QString, QList<Entry>> folderEntries;
    for (const Entry &entry : entries) {
        if (entry.remaining() <= 0)
            continue;
        if (entry.remaining() == 1 || entry.placed >= maxFolderDepth) {
            const QString name = entry.pieces.mid(entry.placed).join(u'/');
            fileNodes.append({name, entry.fullPath, false, {}});
            continue;
        }
        const QString &folder = entry.pieces[entry.placed];
        if (!folderEntries.contains(folder))
            folderNames.append(folder);
        folderEntries[folder].append({entry.pieces, entry.placed + 1, entry.fullPath});
    }

    std::stable_sort(folderNames.begin(), folderNames.end(),
                     [&](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });

    QList<WorkspaceTreeNode> level;
    level.reserve(folderNames.size() + fileNodes.size());
    for (const QString &name : folderNames) {
        const QString path = prefix.isEmpty() ? name : prefix + u'/' + name;
        level.append({name, path, true, nodes(folderEntries.value(name), path, collator)});
    }
    level.append(fileNodes);
    return level;
}

} // namespace

QList<WorkspaceTreeNode> build(const QList<WorkspaceFile> &files)
{
    QList<Entry> entries;
    entries.reserve(files.size());
    for (const WorkspaceFile &file : files)
        entries.append({file.path.split(u'/', Qt::SkipEmptyParts), 0, file.path});
    return nodes(entries, QString(), localizedCaseInsensitiveCollator());
}

} // namespace WorkspaceTree

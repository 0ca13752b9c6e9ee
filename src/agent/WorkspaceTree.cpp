/*
 * Builds the folder tree by splitting each path into pieces and grouping the entries level by
 * level. At each level, entries with one piece left become file rows and the others are gathered
 * under their next piece. Each such folder is then built by a recursive call with one more piece
 * counted as placed. Folders are sorted by the collator, files keep their incoming order.
 */
#include "agent/WorkspaceTree.h"

#include "core/LocalizedOrder.h"

#include <QCollator>
#include <QHash>
#include <QStringList>
#include <algorithm>
#include <numeric>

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
    QStringList folderNames;           // first-seen order
    QList<QList<Entry>> folderEntries; // by the folder's place in folderNames
    QHash<QString, qsizetype> folderIndex;
    qsizetype lastFolder = -1;         // files of one folder mostly come together: looked up once for all
    for (const Entry &entry : entries) {
        // A path that is empty or holds only slashes has no pieces and gets no row.
        if (entry.remaining() <= 0)
            continue;
        // A path of 66 pieces gets 64 nested folders; the row below them is a file named by its
        // last two pieces joined with "/". This limit also bounds the depth of the recursion.
        if (entry.remaining() == 1 || entry.placed >= maxFolderDepth) {
            const QString name = entry.remaining() == 1 ? entry.pieces.last() : entry.pieces.mid(entry.placed).join(u'/');
            fileNodes.append({name, entry.fullPath, false, {}});
            continue;
        }
        const QString &folder = entry.pieces[entry.placed];
        // Compares with the folder of the previous entry first and asks the hash only when the
        // folder changes.
        if (lastFolder < 0 || folderNames[lastFolder] != folder) {
            const auto known = folderIndex.constFind(folder);
            if (known != folderIndex.constEnd()) {
                lastFolder = *known;
            } else {
                lastFolder = folderNames.size();
                folderIndex.insert(folder, lastFolder);
                folderNames.append(folder);
                folderEntries.append(QList<Entry>());
            }
        }
        folderEntries[lastFolder].append({entry.pieces, entry.placed + 1, entry.fullPath});
    }

    // Sorts places instead of names, so that folderNames and folderEntries keep matching each
    // other. Names the collator holds equal, such as "Src" and "src", remain two folders, and the
    // stable sort leaves them in first-seen order.
    QList<qsizetype> order(folderNames.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](qsizetype a, qsizetype b) { return collator.compare(folderNames[a], folderNames[b]) < 0; });

    QList<WorkspaceTreeNode> level;
    level.reserve(folderNames.size() + fileNodes.size());
    for (const qsizetype folder : order) {
        const QString &name = folderNames[folder];
        // The top level has an empty prefix, and joining it would put a "/" before the path.
        const QString path = prefix.isEmpty() ? name : prefix + u'/' + name;
        level.append({name, path, true, nodes(folderEntries[folder], path, collator)});
    }
    level.append(std::move(fileNodes));
    return level;
}

} // namespace

QList<WorkspaceTreeNode> build(const QList<WorkspaceFile> &files)
{
    QList<Entry> entries;
    entries.reserve(files.size());
    for (const WorkspaceFile &file : files)
        entries.append({file.path.split(u'/', Qt::SkipEmptyParts), 0, file.path});
    // The pieces skip empty parts, but the file's row keeps the path exactly as it was given.
    return nodes(entries, QString(), localizedCaseInsensitiveCollator());
}

} // namespace WorkspaceTree

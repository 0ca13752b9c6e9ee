#include "platform/FolderRemoval.h"

#include "platform/Descriptor.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <vector>

namespace {

// Deeper trees are left in place rather than holding a descriptor for every level.
constexpr int maxDepth = 200;
// How often an entry that keeps changing between a file or link and a folder is tried before it is left.
constexpr int attemptsPerEntry = 16;

bool removeEntry(int parent, const char *name, dev_t device, int depth);

// The names in the open folder `folder`, read through a descriptor of its own.
std::vector<QByteArray> namesIn(int folder)
{
    std::vector<QByteArray> names;
    DIR *listing = ::fdopendir(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!listing)
        return names;
    while (const dirent *entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(listing);
    return names;
}

enum class FolderOutcome { removed, changed, failed };

// Removes the folder `name` in `parent`, which was a folder a moment ago: empties it through a descriptor
// opened without following a link, then removes the entry once empty. `changed` when the entry stopped being
// that folder on the way (gone, a link or a file now, or another folder put in its place).
FolderOutcome removeFolder(int parent, const char *name, dev_t device, int depth)
{
    const Descriptor folder(::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder.isOpen())
        return errno == ENOENT || errno == ELOOP || errno == ENOTDIR ? FolderOutcome::changed : FolderOutcome::failed;
    struct stat info {};
    if (::fstat(folder.get(), &info) != 0 || info.st_dev != device)
        return FolderOutcome::failed;
    bool emptied = true;
    for (const QByteArray &entry : namesIn(folder.get()))
        emptied = removeEntry(folder.get(), entry.constData(), device, depth + 1) && emptied;
    if (!emptied)
        return FolderOutcome::failed;
    // A link in the entry's place is not a folder, and another folder goes only when it is empty.
    if (::unlinkat(parent, name, AT_REMOVEDIR) == 0)
        return FolderOutcome::removed;
    return errno == ENOENT || errno == ENOTDIR || errno == ENOTEMPTY || errno == EEXIST ? FolderOutcome::changed
                                                                                        : FolderOutcome::failed;
}

bool removeEntry(int parent, const char *name, dev_t device, int depth)
{
    for (int attempt = 0; attempt < attemptsPerEntry; ++attempt) {
        // A file or a link goes as itself; only a folder is entered.
        if (::unlinkat(parent, name, 0) == 0 || errno == ENOENT)
            return true;
        if (errno != EISDIR || depth >= maxDepth)
            return false;
        switch (removeFolder(parent, name, device, depth)) {
        case FolderOutcome::removed:
            return true;
        case FolderOutcome::failed:
            return false;
        case FolderOutcome::changed:
            break;
        }
    }
    return false;
}

} // namespace

bool FolderRemoval::removeTree(const QString &path)
{
    const QFileInfo entry(QDir::cleanPath(path));
    const Descriptor parent(
        ::open(QFile::encodeName(entry.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat info {};
    if (!parent.isOpen() || ::fstat(parent.get(), &info) != 0)
        return false;
    return removeEntry(parent.get(), QFile::encodeName(entry.fileName()).constData(), info.st_dev, 0);
}

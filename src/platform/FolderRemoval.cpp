#include "platform/FolderRemoval.h"

#include "platform/Descriptor.h"
#include "platform/MountIdentity.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <vector>

namespace {

// Deeper trees are left in place rather than holding a descriptor for every level.
constexpr int maxDepth = 200;
// How often an entry that keeps changing between a file or link and a folder is tried before it is left.
constexpr int attemptsPerEntry = 16;

// Where an open folder lies: its device, and the mount it was reached through, which tells a folder bound
// from the same device apart (when the system tells neither way, the device alone).
struct Place {
    dev_t device = 0;
    std::optional<quint64> mount;
    bool operator==(const Place &) const = default;
};

std::optional<Place> placeOf(int folder)
{
    struct stat info {};
    if (::fstat(folder, &info) != 0)
        return std::nullopt;
    return Place{info.st_dev, MountIdentity::of(folder)};
}

bool removeEntry(int parent, const char *name, const Place &place, int depth);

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
// that folder on the way (gone, a link or a file now, or another folder put in its place); `failed` for a
// folder in another mount than `place`, which is left as it is.
FolderOutcome removeFolder(int parent, const char *name, const Place &place, int depth)
{
    const Descriptor folder(::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder.isOpen())
        return errno == ENOENT || errno == ELOOP || errno == ENOTDIR ? FolderOutcome::changed : FolderOutcome::failed;
    if (placeOf(folder.get()) != place)
        return FolderOutcome::failed;
    bool emptied = true;
    for (const QByteArray &entry : namesIn(folder.get()))
        emptied = removeEntry(folder.get(), entry.constData(), place, depth + 1) && emptied;
    if (!emptied)
        return FolderOutcome::failed;
    // A link in the entry's place is not a folder, and another folder goes only when it is empty.
    if (::unlinkat(parent, name, AT_REMOVEDIR) == 0)
        return FolderOutcome::removed;
    return errno == ENOENT || errno == ENOTDIR || errno == ENOTEMPTY || errno == EEXIST ? FolderOutcome::changed
                                                                                        : FolderOutcome::failed;
}

bool removeEntry(int parent, const char *name, const Place &place, int depth)
{
    for (int attempt = 0; attempt < attemptsPerEntry; ++attempt) {
        // A file or a link goes as itself; only a folder is entered.
        if (::unlinkat(parent, name, 0) == 0 || errno == ENOENT)
            return true;
        if (errno != EISDIR || depth >= maxDepth)
            return false;
        switch (removeFolder(parent, name, place, depth)) {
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
    const std::optional<Place> place = parent.isOpen() ? placeOf(parent.get()) : std::nullopt;
    if (!place)
        return false;
    return removeEntry(parent.get(), QFile::encodeName(entry.fileName()).constData(), *place, 0);
}

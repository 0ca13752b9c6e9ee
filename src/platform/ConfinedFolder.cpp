#include "platform/ConfinedFolder.h"

#include "platform/AtomicFile.h"

#include <QFile>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes the descriptor it holds when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor() { reset(-1); }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    void reset(int fd)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    int get() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }

private:
    int m_fd;
};

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

bool isPlainName(const QString &name)
{
    return !name.isEmpty() && name != "." && name != ".." && !name.contains(QChar(0));
}

// Opens (creating it when missing) the folder `name` inside the open folder `parent`, never through a link.
int openSubfolder(int parent, const QByteArray &name)
{
    if (::mkdirat(parent, name.constData(), 0700) != 0 && errno != EEXIST)
        return -1;
    return ::openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

} // namespace

bool ConfinedFolder::writeFile(const QString &folder, const QString &relativePath, const QByteArray &content,
                               QString &error)
{
    const QStringList pieces = relativePath.split(u'/');
    if (!std::all_of(pieces.cbegin(), pieces.cend(), isPlainName)) {
        error = "“" + relativePath + "” is not a path inside the workspace.";
        return false;
    }
    if (QFile::encodeName(folder + u'/' + relativePath).size() >= PATH_MAX) {
        error = QString::fromLocal8Bit(std::strerror(ENAMETOOLONG));
        return false;
    }
    Descriptor current(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    for (qsizetype i = 0; current.isOpen() && i + 1 < pieces.size(); ++i)
        current.reset(openSubfolder(current.get(), QFile::encodeName(pieces[i])));
    if (!current.isOpen()) {
        error = systemError();
        return false;
    }
    if (auto failure = AtomicFile::writeIn(current.get(), pieces.last(), content, AtomicFile::Access::usual,
                                           AtomicFile::Durability::scratch)) {
        error = std::move(*failure);
        return false;
    }
    return true;
}

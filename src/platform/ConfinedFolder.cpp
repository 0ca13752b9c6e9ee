#include "platform/ConfinedFolder.h"

#include <QFile>
#include <QRandomGenerator>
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

bool writeAll(int fd, const QByteArray &content)
{
    const char *data = content.constData();
    qsizetype left = content.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        left -= written;
    }
    return true;
}

// Writes a fresh temporary file in `folder` and renames it to `name`; a rename replaces a link, never follows it.
bool replaceFile(int folder, const QByteArray &name, const QByteArray &content)
{
    const QByteArray temporary = ".ovri-" + QByteArray::number(QRandomGenerator::system()->generate64(), 36);
    Descriptor file(::openat(folder, temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                             0666));
    if (!file.isOpen())
        return false;
    if (!writeAll(file.get(), content) || ::renameat(folder, temporary.constData(), folder, name.constData()) != 0) {
        const int failure = errno;
        ::unlinkat(folder, temporary.constData(), 0);
        errno = failure;
        return false;
    }
    return true;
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
    if (!current.isOpen() || !replaceFile(current.get(), QFile::encodeName(pieces.last()), content)) {
        error = systemError();
        return false;
    }
    return true;
}

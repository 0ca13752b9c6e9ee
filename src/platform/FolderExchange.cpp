/*
 * Swaps two paths with a single renameat2 call, and turns to plain renames only when that call
 * answers EINVAL or ENOSYS.
 */
#include "platform/FolderExchange.h"

#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>

namespace {

bool renamed(const QString &from, const QString &to, int flags)
{
    return ::renameat2(AT_FDCWD, QFile::encodeName(from).constData(), AT_FDCWD, QFile::encodeName(to).constData(), flags)
           == 0;
}

} // namespace

bool FolderExchange::exchange(const QString &first, const QString &second, QString *error)
{
    if (renamed(first, second, RENAME_EXCHANGE))
        return true;
    int failure = errno;
    if (failure == EINVAL || failure == ENOSYS) {
        const QString aside = first + QLatin1Char('~');
        // With "a" and "b": b becomes a~, a becomes b, then a~ becomes a.
        if (renamed(second, aside, 0)) {
            if (renamed(first, second, 0)) {
                renamed(aside, first, 0);
                return true;
            }
            failure = errno;
            // Gives `second` its name back; the reason was saved first, as this rename may
            // overwrite errno.
            renamed(aside, second, 0);
        } else {
            failure = errno;
        }
    }
    if (error)
        *error = QString::fromLocal8Bit(std::strerror(failure));
    return false;
}

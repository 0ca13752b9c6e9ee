/*
 * Asks statx for the mount id first and reads the descriptor's /proc entry only when that gives
 * none.
 */
#include "platform/MountIdentity.h"

#include <QByteArray>
#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Kernels before 5.8 give no mount id through statx.
std::optional<quint64> fromStatx(int descriptor)
{
    // AT_EMPTY_PATH makes the call describe the descriptor itself. Success alone is not enough: a
    // kernel that doesn't know the field leaves its bit out of stx_mask, and the id would then be
    // meaningless.
    struct statx info {};
    if (::statx(descriptor, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW, STATX_MNT_ID, &info) != 0 ||
        (info.stx_mask & STATX_MNT_ID) == 0)
        return std::nullopt;
    return info.stx_mnt_id;
}

// The "mnt_id:" line of the descriptor's entry in /proc/self/fdinfo, the same id mountinfo lists.
std::optional<quint64> fromDescriptorInfo(int descriptor)
{
    QFile details(QStringLiteral("/proc/self/fdinfo/") + QString::number(descriptor));
    if (!details.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray label = QByteArrayLiteral("mnt_id:");
    for (const QByteArray &line : details.readAll().split('\n')) {
        if (!line.startsWith(label))
            continue;
        bool isNumber = false;
        // A line "mnt_id:", a tab and "29" gives 29; text that is no number gives nothing rather
        // than 0.
        const quint64 id = line.mid(label.size()).trimmed().toULongLong(&isNumber);
        return isNumber ? std::optional<quint64>(id) : std::nullopt;
    }
    return std::nullopt;
}

} // namespace

std::optional<quint64> MountIdentity::of(int descriptor)
{
    if (const auto id = fromStatx(descriptor))
        return id;
    return fromDescriptorInfo(descriptor);
}

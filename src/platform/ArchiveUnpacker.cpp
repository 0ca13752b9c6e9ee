/*
 * Unpacks a zip with libarchive, one entry at a time: read the header, judge it, point its path
 * into the target folder, then write header and data and finish the entry. An entry is judged
 * before anything of it is written, but entries before a refused one are already on disk by then.
 * Every failure ends the run with a text in `error`, and the two handles free themselves on each
 * way out.
 */
#include "platform/ArchiveUnpacker.h"

#include <QDir>
#include <QFileInfo>
#include <archive.h>
#include <archive_entry.h>
#include <memory>
#include <sys/stat.h>

namespace {

using ReadArchive = std::unique_ptr<archive, decltype(&archive_read_free)>;
using DiskWriter = std::unique_ptr<archive, decltype(&archive_write_free)>;

bool hasClimbingPart(const QString &path)
{
    // Compares whole parts, so "a/../b" counts as climbing while "a..b" does not.
    return path.split(QLatin1Char('/')).contains(QStringLiteral(".."));
}

QString entryText(const char *utf8, const char *local)
{
    // libarchive gives no UTF-8 text when it cannot convert the name, and the local form is used
    // then. If both are null the result is empty, which refusal() turns away for names and link
    // targets.
    return utf8 ? QString::fromUtf8(utf8) : QString::fromLocal8Bit(local);
}

QString entryName(archive_entry *entry)
{
    return entryText(archive_entry_pathname_utf8(entry), archive_entry_pathname(entry));
}

// Why `entry` may not be unpacked; empty when it may.
QString refusal(archive_entry *entry)
{
    const QString name = entryName(entry);
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || hasClimbingPart(name))
        return QStringLiteral("the entry \"%1\" names a place outside the folder").arg(name);
    // Needs its own test, because a hard link is not a file type of its own and the switch below
    // would not notice it.
    if (archive_entry_hardlink(entry))
        return QStringLiteral("the entry \"%1\" is a hard link").arg(name);
    if (archive_entry_mode(entry) & (S_ISUID | S_ISGID))
        return QStringLiteral("the entry \"%1\" asks for setuid or setgid").arg(name);
    // Lists the kinds that may pass, so a type not named here is refused by default.
    switch (archive_entry_filetype(entry)) {
    case AE_IFREG:
    case AE_IFDIR:
        return {};
    case AE_IFLNK: {
        // A link that neither starts at the root nor climbs can only point at or below its own folder,
        // whatever other links lie on its way.
        const QString target = entryText(archive_entry_symlink_utf8(entry), archive_entry_symlink(entry));
        if (target.isEmpty() || target.startsWith(QLatin1Char('/')) || hasClimbingPart(target))
            return QStringLiteral("the link \"%1\" points outside its folder").arg(name);
        return {};
    }
    default:
        return QStringLiteral("the entry \"%1\" is a device, pipe or socket").arg(name);
    }
}

QString archiveError(archive *a)
{
    const char *text = archive_error_string(a);
    return text ? QString::fromLocal8Bit(text) : QStringLiteral("unreadable archive");
}

bool copyData(archive *in, archive *out, QString &error)
{
    const void *block = nullptr;
    size_t size = 0;
    la_int64_t offset = 0;
    for (;;) {
        // The block belongs to the reader and is handed on before the next read. Its offset goes
        // along with it, so data with gaps lands in the right place. Any status but OK or the end
        // counts as a failure, warnings included.
        const int status = archive_read_data_block(in, &block, &size, &offset);
        if (status == ARCHIVE_EOF)
            return true;
        if (status != ARCHIVE_OK) {
            error = archiveError(in);
            return false;
        }
        if (archive_write_data_block(out, block, size, offset) != ARCHIVE_OK) {
            error = archiveError(out);
            return false;
        }
    }
}

} // namespace

bool ArchiveUnpacker::unpackZip(const QString &archivePath, const QString &folder, QString &error)
{
    // Writing never passes through a link on the way: the folder's own path is taken without links first.
    const QString root = QFileInfo(folder).canonicalFilePath();
    // canonicalFilePath() is empty when the folder does not exist; going on would put the entries
    // at the file system's root.
    if (root.isEmpty()) {
        error = folder + QStringLiteral(": no such folder");
        return false;
    }
    ReadArchive in(archive_read_new(), archive_read_free);
    archive_read_support_format_zip(in.get());
    if (archive_read_open_filename(in.get(), QFile::encodeName(archivePath).constData(), 64 * 1024) != ARCHIVE_OK) {
        error = archiveError(in.get());
        return false;
    }
    DiskWriter out(archive_write_disk_new(), archive_write_free);
    // Makes the disk writer itself refuse paths that pass through a link or contain "..", in
    // addition to refusal(). The option against absolute paths has to stay off, since the path set
    // for each entry below is absolute.
    archive_write_disk_set_options(out.get(), ARCHIVE_EXTRACT_SECURE_SYMLINKS | ARCHIVE_EXTRACT_SECURE_NODOTDOT);
    for (;;) {
        archive_entry *entry = nullptr;
        const int status = archive_read_next_header(in.get(), &entry);
        if (status == ARCHIVE_EOF)
            break;
        if (status != ARCHIVE_OK) {
            error = archiveError(in.get());
            return false;
        }
        if (const QString why = refusal(entry); !why.isEmpty()) {
            error = why;
            return false;
        }
        // Must come after refusal(), which rejects names that start with "/", as this one now
        // does. With root "/tmp/x", the entry "bin/a" becomes "/tmp/x/bin/a". A link's target is
        // left as it is and stays relative to the link.
        archive_entry_copy_pathname(entry, QFile::encodeName(root + QLatin1Char('/') + entryName(entry)).constData());
        if (archive_write_header(out.get(), entry) != ARCHIVE_OK) {
            error = archiveError(out.get());
            return false;
        }
        // Folders and empty files have no data to copy and go straight to being finished.
        if (archive_entry_size(entry) > 0 && !copyData(in.get(), out.get(), error))
            return false;
        if (archive_write_finish_entry(out.get()) != ARCHIVE_OK) {
            error = archiveError(out.get());
            return false;
        }
    }
    // Closing can still do work, such as setting folder times and modes held back until their
    // contents were written. It is called here because the handle's deleter would drop the error.
    if (archive_write_close(out.get()) != ARCHIVE_OK) {
        error = archiveError(out.get());
        return false;
    }
    return true;
}

/*
 * Writes and reads the journal of an append. One header layout serves both directions: text() puts
 * a checksum and the tail after it, and parsed() builds it again from the fields it read to verify
 * that checksum. A parsed journal is only known to be whole; whether it belongs to a given file is
 * a separate question that extends() answers, and it has to be asked before the tail is applied.
 */
#include "platform/AppendJournal.h"

#include <QCryptographicHash>
#include <QList>

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QByteArray journalMark = QByteArrayLiteral("ovri-append-journal");
constexpr qsizetype journalFieldCount = 8;

QByteArray sha256Hex(QByteArrayView bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// The header without its checksum.
QByteArray headerOf(const AppendJournal &journal)
{
    return journalMark + ' ' + QByteArray::number(journal.device) + ' ' + QByteArray::number(journal.inode) + ' '
           + QByteArray::number(journal.offset) + ' ' + QByteArray::number(journal.checkedLength) + ' '
           + journal.checkedChecksum + ' ' + QByteArray::number(journal.tail.size());
}

QByteArray checksumOf(const QByteArray &header, QByteArrayView tail)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(header);
    // The line feed marks where the header ends, so bytes moved between header and tail do not
    // hash alike.
    hash.addData(QByteArrayView("\n"));
    hash.addData(tail);
    return hash.result().toHex();
}
} // namespace

AppendJournal AppendJournal::of(const struct stat &status, qint64 offset, QByteArrayView checked, QByteArray tail)
{
    return AppendJournal{.device = quint64(status.st_dev),
                         .inode = quint64(status.st_ino),
                         .offset = offset,
                         .checkedLength = checked.size(),
                         .checkedChecksum = sha256Hex(checked),
                         .tail = std::move(tail)};
}

QByteArray AppendJournal::text() const
{
    const QByteArray header = headerOf(*this);
    return header + ' ' + checksumOf(header, tail) + '\n' + tail;
}

std::optional<AppendJournal> AppendJournal::parsed(const QByteArray &text)
{
    // Only the first line feed ends the header; the tail may contain more of them, and spaces too,
    // since just the header is split.
    const qsizetype lineEnd = text.indexOf('\n');
    if (lineEnd < 0)
        return std::nullopt;
    const QList<QByteArray> fields = text.left(lineEnd).split(' ');
    if (fields.size() != journalFieldCount || fields[0] != journalMark)
        return std::nullopt;
    bool numbers[5] = {};
    AppendJournal journal{.device = fields[1].toULongLong(&numbers[0]),
                          .inode = fields[2].toULongLong(&numbers[1]),
                          .offset = fields[3].toLongLong(&numbers[2]),
                          .checkedLength = fields[4].toLongLong(&numbers[3]),
                          .checkedChecksum = fields[5],
                          .tail = text.mid(lineEnd + 1)};
    const qint64 tailLength = fields[6].toLongLong(&numbers[4]);
    // The bounds on the checked length keep the read position in extends() from going below zero.
    // Comparing with a rebuilt header also rejects numbers written differently: an offset of "007"
    // parses as 7 but is hashed as "7".
    if (std::find(std::begin(numbers), std::end(numbers), false) != std::end(numbers)
        || tailLength != journal.tail.size() || journal.checkedLength < 0 || journal.checkedLength > journal.offset
        || fields[7] != checksumOf(headerOf(journal), journal.tail))
        return std::nullopt;
    return journal;
}

bool AppendJournal::extends(int file) const
{
    struct stat status {};
    // A file longer than the offset is accepted, because the tail replaces everything from there
    // on.
    if (::fstat(file, &status) != 0 || quint64(status.st_dev) != device || quint64(status.st_ino) != inode
        || qint64(status.st_size) < offset)
        return false;
    QByteArray checked(qsizetype(checkedLength), Qt::Uninitialized);
    // With offset 10000 and checked length 4096, this reads from 5904 up to the offset. A short or
    // failed read returns another count and gives false. pread leaves the file's position where it
    // was.
    return ::pread(file, checked.data(), size_t(checked.size()), offset - checkedLength) == checked.size()
           && sha256Hex(checked) == checkedChecksum;
}

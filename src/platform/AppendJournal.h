#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

struct stat;

// The journal of an append to a list's file: the bytes that go at an offset of that file, replacing
// everything from there to its end, and what tells that the journal is whole and belongs to the list it is
// applied to. On disk it is one header line and then those bytes (the tail):
//   "ovri-append-journal <device> <inode> <offset> <checked length> <checked checksum> <tail length> <checksum>\n<tail>"
// Device and inode name the list's file; the checked bytes are the ones just before the offset (up to the
// last 4 KiB of the list), which tell the list the journal extends from another file that took the same
// inode since; the checksum (SHA-256, like the checked one) covers the header before it and the tail.
struct AppendJournal {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 offset = 0;
    qint64 checkedLength = 0;
    QByteArray checkedChecksum;
    QByteArray tail;

    // The journal of writing `tail` at `offset` of the file `status` describes, whose bytes before the offset
    // end with `checked`.
    static AppendJournal of(const struct stat &status, qint64 offset, QByteArrayView checked, QByteArray tail);

    // The journal `text` holds; nothing when it is not whole: cut short, longer, changed, or of an older form.
    static std::optional<AppendJournal> parsed(const QByteArray &text);
    QByteArray text() const;

    // Whether the open `file` is the list this journal extends: the same file, at least as long as the
    // offset, with the same bytes before it.
    bool extends(int file) const;
};

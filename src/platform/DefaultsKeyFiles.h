#pragma once

#include "platform/AtomicFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>
#include <QString>
#include <functional>
#include <optional>

// How a settings domain lies on disk: one file per key, "<percent-encoded key>.json", holding the key's
// value as JSON text. Everything but ASCII letters, digits, "_" and "-" is percent-encoded, so any key
// makes one safe file name and stray files (temporary files of an interrupted write) never look like keys.
namespace DefaultsKeyFiles {

QString fileNameForKey(const QString &key);
// The folder of a key whose value is kept as many files: "<percent-encoded key>" inside `folder`. It is
// never taken for a key itself (key files end in ".json").
QString folderForKey(const QString &folder, const QString &key);
// The key a file name stands for; nothing when the name is not one of ours.
std::optional<QString> keyForFileName(const QString &fileName);

// The keys that have an entry in `folder` (a file, or something else under a key file's name), without
// reading any file; an absent folder holds no keys.
QStringList keysIn(const QString &folder);

// What reading a key's file found.
struct ReadOutcome {
    std::optional<QByteArray> contents; // nothing when the file is gone or could not be read
    std::optional<QString> failure;     // why an entry that is there could not be read (logged)
};
ReadOutcome read(const QString &folder, const QString &key);
// The same, handing the file's contents to `piece` in pieces of at most `pieceSize` bytes, in order, so a
// long value is never held whole; the contents found are an empty text. A piece's bytes last until the
// call returns.
ReadOutcome readInPieces(const QString &folder, const QString &key, qsizetype pieceSize,
                         const std::function<void(QByteArrayView piece)> &piece);

// Why the folder's entries cannot be listed, in the system's words; nothing when they can (or when there
// is no folder, which holds no keys).
std::optional<QString> whyFolderIsUnreadable(const QString &folder);

// Deletes the temporary files that a write killed half-way leaves behind.
void removeLeftoverTemporaryFiles(const QString &folder);

// `array` (the text of a JSON array) with `elements` (JSON values joined by commas) added at its end;
// nothing when `array` does not end as an array does.
std::optional<QByteArray> appendedToArray(const QByteArray &array, QByteArrayView elements);

// What became of an append.
struct AppendOutcome {
    std::optional<QString> failure; // why the elements are not on disk (also logged); nothing once they are
    // With a failure: the journal holds the elements and completes them (finishInterruptedAppend); handing
    // them to appendToArray again would store them twice.
    bool leftInJournal = false;
};

// Adds `elements` (JSON values joined by commas) at the end of the array the key's file holds, writing only
// them and never the array before them; an absent file becomes the array of them. A crash or power cut
// leaves the old array or the new one: the bytes to write are first kept in a journal beside the file
// ("<key file>-append", written atomically, see AppendJournal), and an append the journal holds is completed
// before the next one and when the domain is opened. Only a whole journal made for the very list in the file
// is applied; any other is set aside unapplied, for the list's owner to keep (takeRefusedAppends).
AppendOutcome appendToArray(const QString &folder, const QString &key, QByteArrayView elements);

// Completes the append that a failed write left in the key's journal, if there is one. Nothing on success;
// otherwise the system's reason, also logged.
std::optional<QString> finishInterruptedAppend(const QString &folder, const QString &key);
// Completes the appends that a crash or a failed write left in their journals.
void finishInterruptedAppends(const QString &folder);

// Hands each journal of an append to the key that was set aside unapplied to `keep`, as it lies on disk, and
// deletes the ones it kept (returned true for).
void takeRefusedAppends(const QString &folder, const QString &key,
                        const std::function<bool(const QByteArray &journal)> &keep);

// Replaces the key's file atomically (AtomicFile), durably unless `durability` says scratch; the journal of
// an append to the value replaced goes with it. Nothing on success; otherwise the system's reason, also logged.
std::optional<QString> write(const QString &folder, const QString &key, const QByteArray &contents,
                             AtomicFile::Durability durability = AtomicFile::Durability::synced);
// Deletes the key's file durably, with the journal of an append to it; an absent file is fine. Nothing on
// success; otherwise the reason, logged.
std::optional<QString> remove(const QString &folder, const QString &key);

} // namespace DefaultsKeyFiles

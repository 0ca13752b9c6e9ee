#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

// The one way files are written: whole or not at all. A crash, a power cut or a full disk leaves the old
// file or the new one, never a part of either.
//
// The bytes go to a temporary file beside the destination, named "<file name>.XXXXXX" (six letters or
// digits), written unbuffered with every write checked; its size is verified, it is synced to disk, renamed
// over the destination, and the folder is synced so that the rename itself survives a power cut. When any
// step fails, the temporary file is removed, the destination is left as it was, and the caller gets the
// system's reason ("No space left on device").
namespace AtomicFile {

enum class Access {
    ownerOnly, // read and written by the user only (0600): settings and data
    usual,     // what the user's umask gives a new file: files the user exports
};

enum class Durability {
    synced,  // survives a power cut: everything the user keeps
    scratch, // whole or not at all while the system runs, without waiting for the disk: files made again
             // from what is kept (a run's copy of the workspace)
};

// Nothing when the file is in place and durable (or, for scratch, in place); otherwise why not, in the
// system's words.
[[nodiscard]] std::optional<QString> write(const QString &path, const QByteArray &contents,
                                           Access access = Access::ownerOnly,
                                           Durability durability = Durability::synced);

// The same for the file `name` (a single path component) inside the open folder `folder`, for callers
// that reach a folder step by step without following links. A link in the file's place is replaced, never
// followed.
[[nodiscard]] std::optional<QString> writeIn(int folder, const QString &name, const QByteArray &contents,
                                             Access access = Access::ownerOnly,
                                             Durability durability = Durability::synced);

// The same with contents given piece by piece: `nextPiece` gives each piece in turn and nothing after the
// last, so a large file need never be held in memory whole, and a piece can be made while the one before it
// is written. No piece is asked for once a write has failed.
[[nodiscard]] std::optional<QString> writeInPieces(const QString &path,
                                                   const std::function<std::optional<QByteArray>()> &nextPiece,
                                                   Access access = Access::ownerOnly);

// The same with the contents of the file at `sourcePath`, read and written in pieces, so a large file is
// never held in memory.
[[nodiscard]] std::optional<QString> copy(const QString &sourcePath, const QString &path,
                                          Access access = Access::ownerOnly);

// Deletes the file and syncs its folder, so the deletion survives a power cut; an absent file is fine.
[[nodiscard]] std::optional<QString> remove(const QString &path);

// Makes the folder (user-only), its parent being there already, and syncs the parent so that the new folder
// survives a power cut; an existing folder is fine.
[[nodiscard]] std::optional<QString> createFolder(const QString &path);

// Makes everything written so far to the file system that holds `folder` durable, with one sync of the
// whole file system: many scratch writes cost one wait for the disk. Nothing on success; otherwise the
// system's reason (a write-back that failed).
[[nodiscard]] std::optional<QString> syncFileSystem(const QString &folder);

// Why no file can be written in `folder` (missing, read-only, not the user's); nothing when one can.
std::optional<QString> whyFolderIsUnwritable(const QString &folder);

// When `fileName` has the form of a temporary file that an interrupted write left behind, the name of the
// file that write was replacing; nothing otherwise.
std::optional<QString> leftoverTarget(const QString &fileName);

} // namespace AtomicFile

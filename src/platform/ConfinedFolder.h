#pragma once

#include <QByteArray>
#include <QString>

// Writing files below one folder that other programs of the user may change at the same time (a run folder):
// every folder on the way is opened relative to the one before it and never through a link, so a file lands
// inside the folder whatever has been put in its way, or is not written at all.
namespace ConfinedFolder {

// What a write is for: scratch files are made again from the chat (user-only folders, not synced to disk);
// kept files are the user's own (folders as the user's umask gives them, each file synced before it replaces
// the old one).
enum class Use { scratch, kept };

// Writes `content` to `relativePath` below `folder`, creating missing folders, atomically (a temporary file
// renamed into place). `relativePath` is made of plain names separated by "/" (no empty, "." or ".." piece);
// a path whose whole length would reach the system's limit is refused too, so that everything written can
// later be reached by its path. False, with the reason in `error`, when the file could not be written.
bool writeFile(const QString &folder, const QString &relativePath, const QByteArray &content, QString &error,
               Use use = Use::scratch);

// Reads the regular file at `relativePath` below `folder`, reached without following any link. False, with
// the reason in `error`, when there is no such file or it is larger than `maxBytes`.
bool readFile(const QString &folder, const QString &relativePath, qint64 maxBytes, QByteArray &content,
              QString &error);

// Whether something (a file, a folder or a link) already has `relativePath` below `folder`.
bool exists(const QString &folder, const QString &relativePath);

} // namespace ConfinedFolder

#pragma once

#include <QString>

// The user's own base folder for short-lived files (run and preview folders): "ovri-<user id>" in the
// temporary directory, readable by nobody else. The temporary directory is shared between users, so a
// folder of that name that is not ours, not a real folder or open to others is never used.
namespace PrivateTempFolder {

// The base folder, created when missing; empty with `error` set when it cannot be made safe.
QString base(QString &error);

// `name` inside the base folder, created when missing; empty with `error` set on failure.
QString folder(const QString &name, QString &error);

// Creates `path` user-only (0700) when missing. An existing one is accepted only when it is a real folder
// (not a link) of this user; when others may enter it, it is made user-only. False with `error` set otherwise.
bool ensurePrivateFolder(const QString &path, QString &error);

} // namespace PrivateTempFolder

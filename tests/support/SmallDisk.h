#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <optional>

// A small disk of a program's own, which it may fill up: a tmpfs mounted inside a private mount namespace
// made by unshare(1) (as root, or in a user namespace as an ordinary user). Nothing outside the program
// sees the mount, and it goes away with the program; the program reports what it found on its output.
namespace SmallDisk {

// Why no such disk can be made on this machine; nothing when it can.
std::optional<QString> unavailableReason();

// Starts `program` with `arguments` once a tmpfs of `kibibytes` is mounted on `mountPoint` (an existing
// empty folder), in a namespace of its own.
void start(QProcess &process, const QString &mountPoint, int kibibytes, const QString &program,
           const QStringList &arguments = {});

} // namespace SmallDisk

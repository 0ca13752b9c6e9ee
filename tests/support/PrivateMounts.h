#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// Mounts of a program's own: the program starts through unshare(1) in a mount namespace of its own (as root,
// or in a user namespace as an ordinary user), so nothing outside it sees what is mounted there, and the
// mounts go away with it.
namespace PrivateMounts {

// Why no such namespace can be made on this machine; nothing when it can.
std::optional<QString> unavailableReason();

// The unshare(1) options that make the namespace; empty when none can be made.
QStringList unshareOptions();

// A launcher for a program (the command line that goes before it, see InspectedOvri) that sees `folder`
// read-only, as on a read-only file system, whoever it runs as.
QStringList withReadOnlyFolder(const QString &folder);

} // namespace PrivateMounts

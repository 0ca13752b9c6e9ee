#pragma once

#include <QtGlobal>
#include <optional>

// Which mount an open file was reached through. Two folders on one device may still lie in different mounts
// (a folder bound onto another), and only the mount tells them apart.
namespace MountIdentity {

// The id of the mount that holds the open file `descriptor`, as /proc/self/mountinfo numbers mounts; nothing
// when the system tells it no way.
std::optional<quint64> of(int descriptor);

} // namespace MountIdentity

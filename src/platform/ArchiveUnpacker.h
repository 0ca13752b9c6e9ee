#pragma once

#include <QString>

// Unpacks a zip archive that came from elsewhere into a folder, refusing anything that could reach outside
// it or hand out privileges: absolute names, ".." parts, entries written through links, links that are
// absolute or climb with "..", hard links, device nodes, pipes and sockets, and setuid or setgid bits.
namespace ArchiveUnpacker {

// Unpacks `archivePath` into the existing folder `folder`. False, with the reason in `error`, on the first
// refused entry or failed write; what was unpacked until then stays for the caller to remove.
bool unpackZip(const QString &archivePath, const QString &folder, QString &error);

} // namespace ArchiveUnpacker

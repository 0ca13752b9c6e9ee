#pragma once

#include <QByteArrayView>
#include <QFileDevice>

namespace WholeWrite {

// Writes all of `data` to `file`. False when the system refuses part of it; the file's errorString() then
// holds the system's own reason ("No space left on device", "File too large"), which a write the system
// takes only in part does not give on its own.
bool write(QFileDevice &file, QByteArrayView data);

} // namespace WholeWrite

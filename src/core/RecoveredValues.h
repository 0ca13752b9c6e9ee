#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Stored values that could not be read are never thrown away: before anything replaces them, their raw
// text is copied to <data folder>/Recovered/<key>-<UTC time>.json, a file that is never overwritten.
// Each distinct value is copied once: a value kept aside at an earlier start is not copied again.
namespace RecoveredValues {

// The folder the copies go to: <data folder>/Recovered.
QString folder(const QString &dataFolder);

struct Copy {
    QString path;
    bool isNew = false; // false: an identical copy of the value was there already
};

// Writes the copy atomically, or finds the identical copy made before; nothing when it could not be written.
std::optional<Copy> keepAside(const QString &dataFolder, const QString &key, const QByteArray &raw);

// Deletes the copies kept of `key` (the value it names went with what the user deleted).
void removeCopies(const QString &dataFolder, const QString &key);

} // namespace RecoveredValues

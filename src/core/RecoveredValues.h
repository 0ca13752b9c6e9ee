#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Stored values that could not be read are never thrown away: before anything replaces them, their raw
// text is copied to <data folder>/Recovered/<key>-<UTC time>.json, a file that is never overwritten.
namespace RecoveredValues {

// The folder the copies go to: <data folder>/Recovered.
QString folder(const QString &dataFolder);

// Writes the copy atomically and returns its path; nothing when it could not be written.
std::optional<QString> keepAside(const QString &dataFolder, const QString &key, const QByteArray &raw);

} // namespace RecoveredValues

#pragma once

#include <QByteArray>
#include <QStringList>
#include <QString>
#include <optional>

// How a settings domain lies on disk: one file per key, "<percent-encoded key>.json", holding the key's
// value as JSON text. Everything but ASCII letters, digits, "_" and "-" is percent-encoded, so any key
// makes one safe file name and stray files (temporary files of an interrupted write) never look like keys.
namespace DefaultsKeyFiles {

QString fileNameForKey(const QString &key);
// The key a file name stands for; nothing when the name is not one of ours.
std::optional<QString> keyForFileName(const QString &fileName);

// The keys that have a file in `folder`, without reading any file; an absent folder holds no keys.
QStringList keysIn(const QString &folder);
// The contents of the key's file; nothing when it cannot be read (logged) or is gone.
std::optional<QByteArray> read(const QString &folder, const QString &key);

// Deletes the temporary files that a write killed half-way leaves behind.
void removeLeftoverTemporaryFiles(const QString &folder);

// Replaces the key's file atomically (AtomicFile). Nothing on success; otherwise the system's reason,
// also logged.
std::optional<QString> write(const QString &folder, const QString &key, const QByteArray &contents);
// Deletes the key's file durably; an absent file is fine. Nothing on success; otherwise the reason, logged.
std::optional<QString> remove(const QString &folder, const QString &key);

} // namespace DefaultsKeyFiles

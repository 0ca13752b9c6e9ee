#pragma once

#include <QString>

// Model files the application downloaded: they lie directly in its Models folder.
namespace DownloadedModelFiles {

// Whether `path`, with every link resolved, is a file directly inside `modelsFolder` (itself resolved).
bool isDownloaded(const QString &path, const QString &modelsFolder);

// Deletes `path` when it is such a file; any other path, and a failure to delete, leave everything as it is.
void remove(const QString &path, const QString &modelsFolder);

} // namespace DownloadedModelFiles

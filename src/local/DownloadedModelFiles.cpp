/*
 * Tells whether a path resolves to a file directly in the models folder, and deletes only such
 * files.
 */
#include "local/DownloadedModelFiles.h"

#include <QFile>
#include <QFileInfo>

bool DownloadedModelFiles::isDownloaded(const QString &path, const QString &modelsFolder)
{
    const QString folder = QFileInfo(modelsFolder).canonicalFilePath();
    const QFileInfo file(QFileInfo(path).canonicalFilePath());
    // canonicalFilePath() is empty for a path that does not exist.
    if (folder.isEmpty() || file.filePath().isEmpty() || !file.isFile())
        return false;
    // With the folder at /m, /m/a passes and /m/sub/a does not.
    return file.absolutePath() == folder;
}

void DownloadedModelFiles::remove(const QString &path, const QString &modelsFolder)
{
    if (isDownloaded(path, modelsFolder))
        QFile::remove(QFileInfo(path).canonicalFilePath());
}

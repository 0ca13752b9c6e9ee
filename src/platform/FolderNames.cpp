/*
 * Lists a folder with opendir and readdir alone, decoding each name the way Qt decodes file names.
 */
#include "platform/FolderNames.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <dirent.h>

std::optional<QStringList> FolderNames::read(const QString &folder, QString &error)
{
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir) {
        error = QString::fromLocal8Bit(std::strerror(errno));
        return std::nullopt;
    }
    QStringList names;
    while (const dirent *entry = ::readdir(dir)) {
        const char *name = entry->d_name;
        // Only these two exact names are dropped; one such as ".config" stays.
        if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0)
            names << QFile::decodeName(name);
    }
    ::closedir(dir);
    return names;
}

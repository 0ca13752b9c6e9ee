#include "platform/DefaultsKeyFiles.h"

#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QtDebug>

#include <cerrno>
#include <unistd.h>

namespace {
const QString suffix = QStringLiteral(".json");
// Percent-encode these too, on top of everything outside the unreserved set: no dots, no tildes.
const QByteArray alsoEncoded = QByteArrayLiteral(".~");

QString pathOf(const QString &folder, const QString &key)
{
    return folder + QLatin1Char('/') + DefaultsKeyFiles::fileNameForKey(key);
}
} // namespace

QString DefaultsKeyFiles::fileNameForKey(const QString &key)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(key, QByteArray(), alsoEncoded)) + suffix;
}

QString DefaultsKeyFiles::folderForKey(const QString &folder, const QString &key)
{
    return folder + QLatin1Char('/') + fileNameForKey(key).chopped(suffix.size());
}

std::optional<QString> DefaultsKeyFiles::keyForFileName(const QString &fileName)
{
    if (!fileName.endsWith(suffix) || fileName.size() == suffix.size())
        return std::nullopt;
    const QString encoded = fileName.chopped(suffix.size());
    const QString key = QUrl::fromPercentEncoding(encoded.toLatin1());
    // Only the one spelling we write counts; anything else was put there by someone else.
    if (fileNameForKey(key) != fileName)
        return std::nullopt;
    return key;
}

QStringList DefaultsKeyFiles::keysIn(const QString &folder)
{
    QStringList keys;
    const auto entries = QDir::Files | QDir::Dirs | QDir::System | QDir::NoDotAndDotDot;
    for (const QString &name : QDir(folder).entryList({QStringLiteral("*") + suffix}, entries)) {
        if (const auto key = keyForFileName(name))
            keys << *key;
    }
    return keys;
}

DefaultsKeyFiles::ReadOutcome DefaultsKeyFiles::read(const QString &folder, const QString &key)
{
    const QString path = pathOf(folder, key);
    const auto unreadable = [&](const QString &reason) {
        qWarning().noquote() << "UserDefaults: cannot read" << path << reason;
        return ReadOutcome{.failure = reason};
    };
    const QFileInfo entry(path);
    if (!entry.exists())
        return {}; // gone
    if (!entry.isFile())
        return unreadable(qt_error_string(entry.isDir() ? EISDIR : EINVAL));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QFileInfo::exists(path) ? unreadable(file.errorString()) : ReadOutcome{};
    QByteArray contents = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return unreadable(file.errorString());
    return {.contents = std::move(contents)};
}

std::optional<QString> DefaultsKeyFiles::whyFolderIsUnreadable(const QString &folder)
{
    if (::access(QFile::encodeName(folder).constData(), R_OK | X_OK) == 0 || errno == ENOENT)
        return std::nullopt;
    return qt_error_string(errno);
}

void DefaultsKeyFiles::removeLeftoverTemporaryFiles(const QString &folder)
{
    QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden)) {
        const auto target = AtomicFile::leftoverTarget(name);
        if (target && keyForFileName(*target))
            dir.remove(name);
    }
}

std::optional<QString> DefaultsKeyFiles::write(const QString &folder, const QString &key, const QByteArray &contents,
                                               AtomicFile::Durability durability)
{
    const auto error = AtomicFile::write(pathOf(folder, key), contents, AtomicFile::Access::ownerOnly, durability);
    if (error)
        qWarning().noquote() << "UserDefaults: cannot write" << pathOf(folder, key) << *error;
    return error;
}

std::optional<QString> DefaultsKeyFiles::remove(const QString &folder, const QString &key)
{
    const auto error = AtomicFile::remove(pathOf(folder, key));
    if (error)
        qWarning().noquote() << "UserDefaults: cannot remove" << pathOf(folder, key) << *error;
    return error;
}

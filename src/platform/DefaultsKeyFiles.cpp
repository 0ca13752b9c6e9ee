#include "platform/DefaultsKeyFiles.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>
#include <QtDebug>

#include <fcntl.h>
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
    for (const QString &name : QDir(folder).entryList({QStringLiteral("*") + suffix}, QDir::Files)) {
        if (const auto key = keyForFileName(name))
            keys << *key;
    }
    return keys;
}

std::optional<QByteArray> DefaultsKeyFiles::read(const QString &folder, const QString &key)
{
    QFile file(pathOf(folder, key));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "UserDefaults: cannot read" << file.fileName() << file.errorString();
        return std::nullopt;
    }
    return file.readAll();
}

void DefaultsKeyFiles::removeLeftoverTemporaryFiles(const QString &folder)
{
    // QSaveFile names its temporary file "<final name>.XXXXXX".
    static const QRegularExpression leftover(QStringLiteral("^[A-Za-z0-9_%-]+\\.json\\.[A-Za-z0-9]{6}$"));
    QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden)) {
        if (leftover.match(name).hasMatch())
            dir.remove(name);
    }
}

bool DefaultsKeyFiles::write(const QString &folder, const QString &key, const QByteArray &contents)
{
    QSaveFile file(pathOf(folder, key));
    // QSaveFile writes a temporary file, syncs it to disk on commit and only then renames it into place.
    if (!file.open(QIODevice::WriteOnly)) {
        qWarning().noquote() << "UserDefaults: cannot write" << file.fileName() << file.errorString();
        return false;
    }
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    if (file.write(contents) != contents.size() || !file.commit()) {
        qWarning().noquote() << "UserDefaults: cannot write" << file.fileName() << file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

bool DefaultsKeyFiles::remove(const QString &folder, const QString &key)
{
    QFile file(pathOf(folder, key));
    if (!file.exists() || file.remove())
        return true;
    qWarning().noquote() << "UserDefaults: cannot remove" << file.fileName() << file.errorString();
    return false;
}

void DefaultsKeyFiles::syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

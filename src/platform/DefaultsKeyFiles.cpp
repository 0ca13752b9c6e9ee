#include "platform/DefaultsKeyFiles.h"

#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QUrl>
#include <QtDebug>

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
    QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden)) {
        const auto target = AtomicFile::leftoverTarget(name);
        if (target && keyForFileName(*target))
            dir.remove(name);
    }
}

std::optional<QString> DefaultsKeyFiles::write(const QString &folder, const QString &key, const QByteArray &contents)
{
    const auto error = AtomicFile::write(pathOf(folder, key), contents);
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

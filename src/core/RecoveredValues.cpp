/*
 * Keeps byte-for-byte copies of stored values in one folder and finds them again by key, size and
 * content. keepAside makes the folder, looks for an identical earlier copy, and only then chooses
 * a free name and writes.
 */
#include "core/RecoveredValues.h"

#include "platform/AtomicFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace {

bool holdsExactly(const QString &path, const QByteArray &raw)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() != raw.size())
        return false;
    // In pieces: a copy can be as large as the value itself.
    constexpr qsizetype pieceSize = 1024 * 1024;
    for (qsizetype offset = 0; offset < raw.size(); offset += pieceSize) {
        const QByteArray piece = file.read(pieceSize);
        // An empty piece means the read failed or the file shrank after its size was taken.
        // Without this test it would equal the empty slice beside it and count as a match.
        if (piece.isEmpty() || QByteArrayView(raw).sliced(offset, piece.size()) != piece)
            return false;
    }
    return true;
}

// A copy of the same value made before, found by its size first so that only a likely match is read.
std::optional<QString> earlierCopy(const QString &copies, const QString &key, const QByteArray &raw)
{
    const QFileInfoList candidates =
        QDir(copies).entryInfoList({key + QStringLiteral("-*.json")}, QDir::Files, QDir::Name);
    for (const QFileInfo &candidate : candidates) {
        if (candidate.size() == raw.size() && holdsExactly(candidate.filePath(), raw))
            return candidate.filePath();
    }
    return std::nullopt;
}

} // namespace

namespace RecoveredValues {

QString folder(const QString &dataFolder)
{
    return dataFolder + QStringLiteral("/Recovered");
}

std::optional<Copy> keepAside(const QString &dataFolder, const QString &key, const QByteArray &raw)
{
    const QString copies = folder(dataFolder);
    if (!QDir().mkpath(copies))
        return std::nullopt;
    // Done at every call, so a folder that existed before is narrowed to its owner too.
    QFile::setPermissions(copies, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (const auto earlier = earlierCopy(copies, key, raw))
        return Copy{*earlier, false};

    const QString stem = copies + QLatin1Char('/') + key + QLatin1Char('-')
                         + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    QString path = stem + QStringLiteral(".json");
    // Different values of one key kept within the same second share a stem: the second gets
    // "-2.json", the third "-3.json".
    for (int attempt = 2; QFile::exists(path); ++attempt)
        path = stem + QStringLiteral("-%1.json").arg(attempt);

    // A result that tests true means the write failed.
    if (AtomicFile::write(path, raw))
        return std::nullopt;
    return Copy{path, true};
}

void removeCopies(const QString &dataFolder, const QString &key)
{
    QDir copies(folder(dataFolder));
    for (const QString &name : copies.entryList({key + QStringLiteral("-*.json")}, QDir::Files))
        copies.remove(name);
}

} // namespace RecoveredValues

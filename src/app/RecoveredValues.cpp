/*
 * Saves raw bytes in a new, time-stamped file under a Recovered folder and returns its path, or
 * nothing when the folder or file cannot be written.
 */
#include "app/RecoveredValues.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace RecoveredValues {

std::optional<QString> keepAside(const QString &dataFolder, const QString &key, const QByteArray &raw)
{
    const QString folder = dataFolder + QStringLiteral("/Recovered");
    if (!QDir().mkpath(folder))
        return std::nullopt;
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    const QString stem = folder + QLatin1Char('/') + key + QLatin1Char('-')
                         + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    QString path = stem + QStringLiteral(".json");
    // A second save of one key within the same second gets "-2", then "-3", instead of replacing
    // the first.
    for (int attempt = 2; QFile::exists(path); ++attempt)
        path = stem + QStringLiteral("-%1.json").arg(attempt);

    // QSaveFile puts the file in place only at commit, so a failed write leaves no partial copy.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(raw) != raw.size() || !file.commit())
        return std::nullopt;
    return path;
}

} // namespace RecoveredValues

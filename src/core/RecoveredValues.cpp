#include "core/RecoveredValues.h"

#include "platform/AtomicFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace RecoveredValues {

QString folder(const QString &dataFolder)
{
    return dataFolder + QStringLiteral("/Recovered");
}

std::optional<QString> keepAside(const QString &dataFolder, const QString &key, const QByteArray &raw)
{
    const QString copies = folder(dataFolder);
    if (!QDir().mkpath(copies))
        return std::nullopt;
    QFile::setPermissions(copies, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    const QString stem = copies + QLatin1Char('/') + key + QLatin1Char('-')
                         + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    QString path = stem + QStringLiteral(".json");
    for (int attempt = 2; QFile::exists(path); ++attempt)
        path = stem + QStringLiteral("-%1.json").arg(attempt);

    if (AtomicFile::write(path, raw))
        return std::nullopt;
    return path;
}

} // namespace RecoveredValues

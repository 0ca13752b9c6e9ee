/*
 * Builds a picture's file name from a cleaned prefix and the current second, so two calls with the
 * same prefix within one second give the same name.
 */
#include "images/GeneratedImageResult.h"

#include <QDateTime>

namespace {

constexpr qsizetype longestPrefix = 80;

bool isKept(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'.'
        || c == u'_' || c == u'-';
}

QString safePrefix(const QString &prefix)
{
    QString safe;
    for (const QChar c : prefix)
        safe.append(isKept(c) ? c : QChar(u'-'));
    // Done before the cut, so leading dots don't use up the 80 characters: "..a/b" becomes "a-b".
    while (safe.startsWith(u'.'))
        safe.remove(0, 1);
    safe.truncate(longestPrefix);
    return safe.isEmpty() ? QStringLiteral("image") : safe;
}

} // namespace

QString timestampedFileName(const QString &prefix)
{
    const qint64 seconds = QDateTime::currentSecsSinceEpoch();
    return safePrefix(prefix) + QLatin1Char('-') + QString::number(seconds) + QStringLiteral(".png");
}

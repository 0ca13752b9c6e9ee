/*
 * Orders two version strings by splitting each into numbers at the dots and letting the first
 * position that differs decide.
 */
#include "update/VersionOrder.h"

#include <QList>

namespace {

QList<qint64> versionParts(const QString &version)
{
    QList<qint64> parts;
    for (const QString &text : version.split(QLatin1Char('.'), Qt::SkipEmptyParts)) {
        // Digits only after an optional sign: toLongLong alone would accept surrounding spaces.
        const qsizetype digitsFrom = (text.startsWith(QLatin1Char('+')) || text.startsWith(QLatin1Char('-'))) ? 1 : 0;
        // A bare "+" has one character and `digitsFrom` is 1, so it fails here and counts as 0.
        bool digitsOnly = text.size() > digitsFrom;
        for (qsizetype i = digitsFrom; i < text.size() && digitsOnly; ++i)
            digitsOnly = text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9');
        bool read = false;
        const qint64 number = digitsOnly ? text.toLongLong(&read) : 0;
        parts.append(read ? number : 0);
    }
    return parts;
}

} // namespace

bool isVersionNewer(const QString &candidate, const QString &current)
{
    const QList<qint64> a = versionParts(candidate);
    const QList<qint64> b = versionParts(current);
    // The shorter list is filled up with zeros: "1.2" against "1.2.0" finds no difference and
    // gives false, while "1.10" beats "1.9" because 10 > 9.
    for (qsizetype i = 0; i < qMax(a.size(), b.size()); ++i) {
        const qint64 left = i < a.size() ? a.at(i) : 0;
        const qint64 right = i < b.size() ? b.at(i) : 0;
        if (left != right)
            return left > right;
    }
    return false;
}

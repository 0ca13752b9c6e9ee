/*
 * Checks names before they go into an address or onto a command line, and encodes them for an
 * address. The checks only answer yes or no, so a caller tests a name first and then encodes it
 * unchanged.
 */
#include "local/ModelNames.h"

#include <QRegularExpression>
#include <QUrl>

bool ModelNames::isSafePath(const QString &path)
{
    // Anchored whole: "$" alone would also let a segment end in a line break.
    static const QRegularExpression segmentPattern(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9._-]+")));
    if (path.isEmpty())
        return false;
    // The split keeps empty parts, so "a//b", "/a" and "a/" each give an empty segment, which the
    // pattern's "+" refuses.
    for (const QString &segment : path.split(QLatin1Char('/'))) {
        if (segment == QLatin1String(".") || segment == QLatin1String("..") || !segmentPattern.match(segment).hasMatch())
            return false;
    }
    return true;
}

QString ModelNames::encodedPath(const QString &path)
{
    QStringList segments;
    // Encoding after the split keeps "/" a separator; encoded whole, it would become "%2F".
    for (const QString &segment : path.split(QLatin1Char('/')))
        segments << QString::fromLatin1(QUrl::toPercentEncoding(segment));
    return segments.join(QLatin1Char('/'));
}

bool ModelNames::isSafeSource(const QString &source)
{
    return !source.startsWith(QLatin1Char('-'));
}

#include "server/LocalAPIRequestChecks.h"

#include "core/SecretsMatch.h"

#include <QRegularExpression>

namespace LocalAPIRequestChecks {

bool isLoopbackHost(const QString &host)
{
    // Anchored to the whole text: "$" alone would also match before a last line feed.
    static const QRegularExpression loopback(
        QRegularExpression::anchoredPattern(QStringLiteral("(localhost|127\\.0\\.0\\.1|\\[::1\\])(:[0-9]{1,5})?")),
        QRegularExpression::CaseInsensitiveOption);
    return loopback.match(host).hasMatch();
}

bool presentsKey(const QString &authorization, const QString &key)
{
    return secretsMatch(authorization.toUtf8(), QByteArrayLiteral("Bearer ") + key.toUtf8());
}

bool isJSONContentType(const QString &contentType)
{
    return contentType.section(u';', 0, 0).trimmed().compare(u"application/json", Qt::CaseInsensitive) == 0;
}

} // namespace LocalAPIRequestChecks

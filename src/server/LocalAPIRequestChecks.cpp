#include "server/LocalAPIRequestChecks.h"

#include <QCryptographicHash>
#include <QRegularExpression>

namespace LocalAPIRequestChecks {

bool isLoopbackHost(const QString &host)
{
    static const QRegularExpression loopback(QStringLiteral("^(localhost|127\\.0\\.0\\.1|\\[::1\\])(:[0-9]{1,5})?$"),
                                             QRegularExpression::CaseInsensitiveOption);
    return loopback.match(host).hasMatch();
}

bool presentsKey(const QString &authorization, const QString &key)
{
    // Digests have one length whatever was sent; comparing all their bytes leaks nothing about where the
    // texts first differ.
    const QByteArray given = QCryptographicHash::hash(authorization.toUtf8(), QCryptographicHash::Sha256);
    const QByteArray expected =
        QCryptographicHash::hash(QStringLiteral("Bearer ").toUtf8() + key.toUtf8(), QCryptographicHash::Sha256);
    unsigned char difference = 0;
    for (qsizetype i = 0; i < expected.size(); ++i)
        difference |= static_cast<unsigned char>(given[i] ^ expected[i]);
    return difference == 0;
}

bool isJSONContentType(const QString &contentType)
{
    return contentType.section(u';', 0, 0).trimmed().compare(u"application/json", Qt::CaseInsensitive) == 0;
}

} // namespace LocalAPIRequestChecks

/*
 * Makes the random values of a sign-in, the PKCE pair and the state, as URL-safe base64 text.
 */
#include "mcp/MCPOAuth.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

namespace MCPOAuth {
namespace {

// `count` must be a multiple of 4, since the buffer is filled in whole quint32 words: 32 bytes are
// 8 of them.
QByteArray randomBytes(qsizetype count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    QRandomGenerator::system()->generate(reinterpret_cast<quint32 *>(bytes.data()),
                                         reinterpret_cast<quint32 *>(bytes.data() + count));
    return bytes;
}

} // namespace

QString base64Url(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

PKCE generatePKCE()
{
    // 32 bytes become 43 characters without padding; the challenge hashes that text, not the raw
    // bytes.
    const QString verifier = base64Url(randomBytes(32));
    return {verifier, base64Url(QCryptographicHash::hash(verifier.toUtf8(), QCryptographicHash::Sha256))};
}

QString generateState()
{
    return base64Url(randomBytes(16));
}

} // namespace MCPOAuth

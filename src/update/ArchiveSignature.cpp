#include "update/ArchiveSignature.h"

#include <QFile>
#include <memory>
#include <openssl/evp.h>

namespace {

constexpr qsizetype endRecordBytes = 22; // the zip's end record without its comment
constexpr int signatureBytes = 64;

// The verdict of OpenSSL's Ed25519 over `message`.
bool verifies(const QByteArray &publicKey, const QByteArray &signature, const uchar *message, qsizetype length)
{
    const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, reinterpret_cast<const uchar *>(publicKey.constData()),
                                    size_t(publicKey.size())),
        EVP_PKEY_free);
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!key || !context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    return EVP_DigestVerify(context.get(), reinterpret_cast<const uchar *>(signature.constData()),
                            size_t(signature.size()), message, size_t(length))
           == 1;
}

} // namespace

QByteArray ArchiveSignature::releasePublicKey()
{
    return QByteArray::fromBase64(QByteArrayLiteral(OVRI_UPDATE_PUBLIC_KEY));
}

QByteArray ArchiveSignature::comment(const QByteArray &signature)
{
    return QByteArray(commentPrefix) + signature.toBase64();
}

bool ArchiveSignature::isSignedBy(const QString &path, const QByteArray &publicKey)
{
    const QByteArray expectedComment = comment(QByteArray(signatureBytes, '\0'));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < endRecordBytes + expectedComment.size())
        return false;
    // A private mapping: the comment's length is set to 0 in this process's copy of the last page only.
    uchar *bytes = file.map(0, file.size(), QFileDevice::MapPrivateOption);
    if (!bytes)
        return false;
    const qsizetype commentStart = file.size() - expectedComment.size();
    const qsizetype endRecord = commentStart - endRecordBytes;
    uchar *lengthField = bytes + commentStart - 2;
    const QByteArray commentText(reinterpret_cast<const char *>(bytes + commentStart), expectedComment.size());
    const bool laidOut = QByteArray(reinterpret_cast<const char *>(bytes + endRecord), 4) == QByteArray("PK\x05\x06", 4)
                         && (lengthField[0] | lengthField[1] << 8) == expectedComment.size()
                         && commentText.startsWith(commentPrefix);
    if (!laidOut)
        return false;
    const QByteArray signature = QByteArray::fromBase64(commentText.mid(qsizetype(sizeof commentPrefix) - 1),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (signature.size() != signatureBytes)
        return false;
    lengthField[0] = lengthField[1] = 0;
    return verifies(publicKey, signature, bytes, commentStart);
}

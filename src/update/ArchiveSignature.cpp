/*
 * Checks the signature held in a zip archive's comment. The comment has a fixed length, so the end
 * record is looked for at one place, counted back from the file's end. Its layout is checked
 * first, then the signature is decoded, and only then is the archive read through for its digest.
 * The digest covers everything up to the comment's length field, followed by two zero bytes in
 * place of that field and the comment. OpenSSL then verifies the signature over the digest.
 */
#include "update/ArchiveSignature.h"

#include <QCryptographicHash>
#include <QFile>
#include <memory>
#include <optional>
#include <openssl/evp.h>

namespace {

constexpr qsizetype endRecordBytes = 22; // the zip's end record without its comment
constexpr int signatureBytes = 64;
constexpr qint64 readPieceBytes = 1024 * 1024;

// The verdict of OpenSSL's Ed25519 over `message`.
bool verifies(const QByteArray &publicKey, const QByteArray &signature, const QByteArray &message)
{
    const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, reinterpret_cast<const uchar *>(publicKey.constData()),
                                    size_t(publicKey.size())),
        EVP_PKEY_free);
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    // Ed25519 does its own hashing, so no digest type is given here.
    if (!key || !context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    // Only 1 means a valid signature; 0 and negative results are both failures.
    return EVP_DigestVerify(context.get(), reinterpret_cast<const uchar *>(signature.constData()),
                            size_t(signature.size()), reinterpret_cast<const uchar *>(message.constData()),
                            size_t(message.size()))
           == 1;
}

// The SHA-512 digest of the file's first `length` bytes, read piece by piece; nothing when they cannot be read.
std::optional<QByteArray> digestOfStart(QFile &file, qint64 length)
{
    QCryptographicHash digest(QCryptographicHash::Sha512);
    QByteArray piece(readPieceBytes, Qt::Uninitialized);
    if (!file.seek(0))
        return std::nullopt;
    for (qint64 left = length; left > 0;) {
        const qint64 read = file.read(piece.data(), qMin(left, readPieceBytes));
        // Reaching the end before `length` bytes counts as a failure too, so a file that shrinks
        // meanwhile gives no digest.
        if (read <= 0)
            return std::nullopt;
        digest.addData(QByteArrayView(piece.constData(), read));
        left -= read;
    }
    digest.addData(QByteArrayView("\0\0", 2)); // the comment's length as it was before signing
    return digest.result();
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
    // The prefix takes 20 characters and 64 bytes take 88 in base64, so the comment is 108 bytes
    // long.
    const qsizetype commentBytes = comment(QByteArray(signatureBytes, '\0')).size();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < endRecordBytes + commentBytes)
        return false;
    // The end record, whose last two bytes are the comment's length, and the comment after it.
    const qint64 endRecord = file.size() - commentBytes - endRecordBytes;
    if (!file.seek(endRecord))
        return false;
    const QByteArray tail = file.read(endRecordBytes + commentBytes);
    const QByteArray commentText = tail.mid(endRecordBytes);
    // The size is compared first, which keeps the indexing below within `tail`. The length field
    // is little-endian: 108 is stored as 6C 00.
    const bool laidOut = tail.size() == endRecordBytes + commentBytes && tail.startsWith(QByteArray("PK\x05\x06", 4))
                         && (uchar(tail[endRecordBytes - 2]) | uchar(tail[endRecordBytes - 1]) << 8) == commentBytes
                         && commentText.startsWith(commentPrefix);
    if (!laidOut)
        return false;
    // `sizeof` counts the prefix's terminating zero, hence the - 1. A character outside base64
    // fails the decoding instead of being skipped.
    const QByteArray signature = QByteArray::fromBase64(commentText.mid(qsizetype(sizeof commentPrefix) - 1),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (signature.size() != signatureBytes)
        return false;
    // Stops just before the length field: for a file of 1000 bytes the end record starts at 870
    // and the first 890 bytes are digested.
    const std::optional<QByteArray> digest = digestOfStart(file, endRecord + endRecordBytes - 2);
    return digest && verifies(publicKey, signature, *digest);
}

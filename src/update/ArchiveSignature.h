#pragma once

#include <QByteArray>
#include <QString>

// The signature that an update archive carries, in the zip archive's comment: an Ed25519 signature over the
// SHA-512 digest of the whole archive as it was before the comment was added (the same bytes with an empty
// comment). Any zip tool still reads the archive, nothing but the comment can change without breaking the
// signature, and the archive is checked as it is read, piece by piece, never held whole in memory. A release
// is signed with `openssl dgst -sha512 -binary` and `openssl pkeyutl -sign -rawin` over that digest.
namespace ArchiveSignature {

// The comment's text before the signature's base64 form.
inline constexpr char commentPrefix[] = "ovri-ed25519-sha512:";

// The release key's public half (32 raw bytes), built into the application.
QByteArray releasePublicKey();

// Whether the archive at `path` carries a valid signature by the holder of `publicKey` (32 raw bytes).
// Any failure to read the archive or its comment counts as no signature.
bool isSignedBy(const QString &path, const QByteArray &publicKey);

// The comment that signs an archive: `commentPrefix` and the signature in base64.
QByteArray comment(const QByteArray &signature);

} // namespace ArchiveSignature

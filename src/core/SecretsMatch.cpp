/*
 * Compares two byte strings through their SHA-256 digests.
 */
#include "core/SecretsMatch.h"

#include <QCryptographicHash>

bool secretsMatch(const QByteArray &given, const QByteArray &expected)
{
    const QByteArray givenDigest = QCryptographicHash::hash(given, QCryptographicHash::Sha256);
    const QByteArray expectedDigest = QCryptographicHash::hash(expected, QCryptographicHash::Sha256);
    // Gathers the differing bits of all 32 byte pairs; leaving the loop early would make the time
    // depend on the data.
    unsigned char difference = 0;
    for (qsizetype i = 0; i < expectedDigest.size(); ++i)
        difference |= static_cast<unsigned char>(givenDigest[i] ^ expectedDigest[i]);
    return difference == 0;
}

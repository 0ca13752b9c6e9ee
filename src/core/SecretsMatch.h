#pragma once

#include <QByteArray>

// Whether `given` is exactly `expected`, in time that does not depend on where the two first differ: both
// are hashed to digests of one length and every byte of those is compared.
bool secretsMatch(const QByteArray &given, const QByteArray &expected);

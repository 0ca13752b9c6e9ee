#pragma once

#include <QByteArray>
#include <QRandomGenerator>

// `size` bytes of noise drawn from `seed` (the same each run) that no HTTP server can read as a request;
// never starting as a TLS hello does, which a server tells apart.
inline QByteArray unreadableBytes(qsizetype size, quint32 seed)
{
    QByteArray noise(size, Qt::Uninitialized);
    QRandomGenerator seeded(seed);
    for (char &byte : noise)
        byte = char(seeded.bounded(256));
    if (noise[0] == 0x16)
        noise[0] = 'x';
    return noise;
}

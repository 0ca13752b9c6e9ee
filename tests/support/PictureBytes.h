#pragma once
// Pictures as a server sends them: a real PNG of a few pixels, and a PNG whose head claims more pixels than
// any reader makes room for (a decompression bomb), with a small body.

#include <QBuffer>
#include <QImage>
#include <QtEndian>

namespace PictureBytes {

inline QByteArray png(QSize size = {4, 3}, QRgb colour = qRgb(40, 120, 200))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

inline quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline QByteArray pngChunk(const QByteArray &type, const QByteArray &data)
{
    QByteArray chunk(4, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(data.size()), chunk.data());
    chunk += type + data;
    QByteArray crc(4, Qt::Uninitialized);
    qToBigEndian<quint32>(crc32(type + data), crc.data());
    return chunk + crc;
}

// A greyscale PNG that claims `side` × `side` pixels; its pixel data is a few rows of zeros.
inline QByteArray pngBomb(quint32 side = 40000)
{
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(side, header.data());
    qToBigEndian<quint32>(side, header.data() + 4);
    header[8] = 8; // bits per sample; colour type 0 (grey), no interlace
    const QByteArray rows(64 * 1024, '\0');
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", qCompress(rows).mid(4))
           + pngChunk("IEND", {});
}

} // namespace PictureBytes

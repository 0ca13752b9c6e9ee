#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

// The text that UTF-8 bytes hold, every character of it. QString::fromUtf8 drops a byte order mark at the
// start, as if the bytes were a file; the bytes of a stored text are only the text, and the mark is one of
// its characters.
inline QString utf8Text(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

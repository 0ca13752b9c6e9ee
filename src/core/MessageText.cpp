#include "core/MessageText.h"

#include "core/Utf8Text.h"

#include <QtEndian>
#include <lz4.h>

namespace {
// Shorter texts (a question, an error line) save too little to be worth compressing.
constexpr qsizetype shortestCompressed = 128;
constexpr qsizetype lengthBytes = sizeof(quint32);
// Each thread decompresses into one buffer; one grown for a longer text is not kept.
constexpr qsizetype largestBufferKept = 64 * 1024;
} // namespace

QString MessageText::text() const
{
    if (m_compressed.isEmpty())
        return m_text;
    thread_local QByteArray buffer;
    QString text = utf8Text(compressedUtf8(buffer));
    if (buffer.size() > largestBufferKept)
        buffer = QByteArray();
    return text;
}

QByteArrayView MessageText::compressedUtf8(QByteArray &buffer) const
{
    Q_ASSERT(isCompressed());
    const int size = int(qFromLittleEndian<quint32>(m_compressed.constData()));
    if (buffer.size() < size)
        buffer.resize(size);
    const QByteArrayView block = QByteArrayView(m_compressed).sliced(lengthBytes);
    const int read = LZ4_decompress_safe(block.data(), buffer.data(), int(block.size()), size);
    Q_ASSERT(read == size); // compressed here, in this process
    return QByteArrayView(buffer.constData(), std::max(read, 0));
}

void MessageText::append(QStringView more)
{
    if (isCompressed())
        *this = plain();
    m_text.append(more);
}

MessageText MessageText::compressed() const
{
    if (isCompressed() || m_text.size() < shortestCompressed || !m_text.isValidUtf16())
        return *this;
    const QByteArray utf8 = m_text.toUtf8();
    if (utf8.size() > LZ4_MAX_INPUT_SIZE)
        return *this;
    QByteArray compressed(lengthBytes + LZ4_compressBound(int(utf8.size())), Qt::Uninitialized);
    const int written = LZ4_compress_default(utf8.constData(), compressed.data() + lengthBytes, int(utf8.size()),
                                             int(compressed.size() - lengthBytes));
    const qsizetype compressedSize = lengthBytes + written;
    if (written <= 0 || compressedSize >= m_text.size() * qsizetype(sizeof(QChar)))
        return *this;
    qToLittleEndian(quint32(utf8.size()), compressed.data());
    compressed.truncate(compressedSize);
    compressed.squeeze(); // the bound reserved more than the text takes
    MessageText result;
    result.m_compressed = std::move(compressed);
    return result;
}

MessageText MessageText::plain() const
{
    return isCompressed() ? MessageText(text()) : *this;
}

bool operator==(const MessageText &a, const MessageText &b)
{
    if (!a.isCompressed() && !b.isCompressed())
        return a.m_text == b.m_text;
    // One text always compresses to the same bytes.
    if (a.isCompressed() && b.isCompressed() && a.m_compressed == b.m_compressed)
        return true;
    return a.text() == b.text();
}

#include "server/RequestHeadCheck.h"

namespace {

// The record type a TLS connection opens with (a handshake), never the first byte of a request line.
constexpr char tlsHandshake = 0x16;

bool isControlByte(uchar byte)
{
    return (byte < 0x20 && byte != '\t' && byte != '\r' && byte != '\n') || byte == 0x7f;
}

} // namespace

RequestHeadCheck::Verdict RequestHeadCheck::take(QByteArrayView bytes)
{
    if (m_verdict != Verdict::readable || bytes.isEmpty())
        return m_verdict;
    if (!std::exchange(m_started, true) && bytes.front() == tlsHandshake)
        return m_verdict = Verdict::notHTTP;
    for (const char c : bytes) {
        const auto byte = uchar(c);
        const bool lineFeed = byte == '\n';
        if (isControlByte(byte) || lineFeed != m_afterCarriageReturn)
            return m_verdict = Verdict::unreadable;
        m_afterCarriageReturn = byte == '\r';
    }
    if (!m_inRequestLine)
        return m_verdict;
    // The request line is decoded only to learn whether it is UTF-8; a sequence cut between two pieces waits
    // for its end.
    const qsizetype lineEnd = bytes.indexOf('\n');
    m_inRequestLine = lineEnd < 0;
    [[maybe_unused]] const QString text = m_utf8.decode(m_inRequestLine ? bytes : bytes.first(lineEnd + 1));
    if (m_utf8.hasError())
        m_verdict = Verdict::unreadable;
    return m_verdict;
}

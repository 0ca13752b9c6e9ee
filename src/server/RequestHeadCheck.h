#pragma once

#include <QByteArrayView>
#include <QStringDecoder>
#include <utility>

// Looks at the bytes of a request's header block as they arrive and tells as soon as they can never form a
// request, so the client hears so at once rather than when its time runs out: a control byte, a line feed
// without its carriage return (or a carriage return without its line feed), a request line that is not
// UTF-8, or a TLS hello, which is not HTTP at all. A header field's value may hold any byte from 0x80 on
// (what HTTP calls obs-text: clients send Latin-1 text so).
class RequestHeadCheck {
public:
    enum class Verdict {
        readable,   // nothing wrong so far
        unreadable, // never a request: answer 400
        notHTTP,    // another protocol (a TLS hello): the client could not read an answer
    };

    // Takes the next bytes of the header block, its blank line included; once not readable, stays so.
    Verdict take(QByteArrayView bytes);

private:
    QStringDecoder m_utf8{QStringDecoder::Utf8};
    bool m_started = false;
    bool m_inRequestLine = true;
    bool m_afterCarriageReturn = false;
    Verdict m_verdict = Verdict::readable;
};

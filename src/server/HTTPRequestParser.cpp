#include "server/HTTPRequestParser.h"

#include <QStringDecoder>
#include <QStringList>

namespace HTTPRequestParser {
namespace {

const QByteArray headerEnd = QByteArrayLiteral("\r\n\r\n");
constexpr qsizetype maxChunkSizeLineBytes = 1024; // a size with its extensions is never longer

Result refused(const char *status)
{
    Result result;
    result.state = Result::State::Refused;
    result.status = QString::fromLatin1(status);
    result.headerComplete = true;
    return result;
}

std::optional<QString> decodedUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

QString trimmedBlanks(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && (text[start] == u' ' || text[start] == u'\t'))
        ++start;
    while (end > start && (text[end - 1] == u' ' || text[end - 1] == u'\t'))
        --end;
    return text.mid(start, end - start);
}

// A chunked body decoded, or nothing while it is incomplete. Sets `malformed` or `tooLarge` when it can
// never become a body the server takes.
std::optional<QByteArray> decodeChunked(const QByteArray &bytes, qsizetype at, bool &malformed, bool &tooLarge)
{
    QByteArray body;
    while (true) {
        const qsizetype lineEnd = bytes.indexOf("\r\n", at);
        if (lineEnd < 0) {
            // A last "\r" may be the start of the line end.
            const qsizetype lineSoFar = bytes.size() - at - (bytes.endsWith('\r') ? 1 : 0);
            malformed = lineSoFar > maxChunkSizeLineBytes;
            return std::nullopt;
        }
        if (lineEnd - at > maxChunkSizeLineBytes) {
            malformed = true;
            return std::nullopt;
        }
        QByteArray sizeText = bytes.mid(at, lineEnd - at);
        if (const qsizetype extension = sizeText.indexOf(';'); extension >= 0)
            sizeText.truncate(extension);
        sizeText = sizeText.trimmed();
        bool ok = false;
        const qint64 size = sizeText.toLongLong(&ok, 16);
        if (!ok || size < 0 || sizeText.startsWith('+') || sizeText.startsWith('-')) {
            malformed = true;
            return std::nullopt;
        }
        if (size > maxBodyBytes - body.size()) {
            tooLarge = true;
            return std::nullopt;
        }
        at = lineEnd + 2;
        if (size == 0) {
            // Trailers, if any, end with an empty line; together they are held to the header block's cap. An
            // unfinished one is refused only once its empty line can no longer come within the cap.
            const qsizetype trailersFrom = at;
            while (true) {
                const qsizetype trailerEnd = bytes.indexOf("\r\n", at);
                if (trailerEnd < 0) {
                    tooLarge = bytes.size() - trailersFrom > maxHeaderBytes + 2;
                    return std::nullopt;
                }
                if (trailerEnd == at) {
                    tooLarge = at - trailersFrom > maxHeaderBytes;
                    return tooLarge ? std::nullopt : std::optional(body);
                }
                at = trailerEnd + 2;
            }
        }
        if (bytes.size() < at + size + 2)
            return std::nullopt;
        if (bytes.mid(at + size, 2) != "\r\n") {
            malformed = true;
            return std::nullopt;
        }
        body.append(bytes.constData() + at, size);
        at += size + 2;
    }
}

// A Content-Length value: an optional sign and decimal digits, surrounding blanks allowed; anything else
// (and a value beyond 64 bits) counts as 0.
qint64 contentLength(const QString &value)
{
    const QString text = value.trimmed();
    qsizetype digitsFrom = 0;
    if (text.startsWith(u'+') || text.startsWith(u'-'))
        digitsFrom = 1;
    if (digitsFrom >= text.size())
        return 0;
    for (qsizetype i = digitsFrom; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return 0;
    }
    bool ok = false;
    const qint64 length = text.toLongLong(&ok);
    return ok ? length : 0;
}

} // namespace

Result parse(const QByteArray &bytes)
{
    const qsizetype end = bytes.indexOf(headerEnd);
    // Without its blank line yet, the block is refused only once that line can no longer end within the cap,
    // so a request is taken or refused the same whatever pieces it arrives in.
    if (end < 0)
        return bytes.size() >= maxHeaderBytes + headerEnd.size() ? refused("431 Request Header Fields Too Large") : Result{};
    if (end > maxHeaderBytes)
        return refused("431 Request Header Fields Too Large");

    Result result;
    result.headerComplete = true;
    const std::optional<QString> head = decodedUtf8(bytes.left(end));
    if (!head)
        return result;
    const QStringList lines = head->split(QStringLiteral("\r\n"));
    const QStringList requestLine = lines.first().split(u' ');
    if (requestLine.size() < 2)
        return result;

    ParsedHTTPRequest &request = result.request;
    request.method = requestLine[0];
    request.path = requestLine[1];
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(u':');
        if (colon < 0)
            continue;
        request.headers.insert(trimmedBlanks(lines[i].left(colon)).toLower(), trimmedBlanks(lines[i].mid(colon + 1)));
    }

    const qsizetype bodyStart = end + headerEnd.size();
    if (request.hasHeader(QStringLiteral("transfer-encoding"))) {
        if (request.header(QStringLiteral("transfer-encoding")).compare(u"chunked", Qt::CaseInsensitive) != 0)
            return refused("411 Length Required");
        bool malformed = false;
        bool tooLarge = false;
        std::optional<QByteArray> body = decodeChunked(bytes, bodyStart, malformed, tooLarge);
        if (tooLarge)
            return refused("413 Content Too Large");
        if (malformed)
            return refused("400 Bad Request");
        if (!body && bytes.size() - bodyStart > maxChunkedBodyBytes)
            return refused("413 Content Too Large");
        if (!body)
            return result;
        request.body = std::move(*body);
        result.state = Result::State::Complete;
        return result;
    }

    const qint64 length = contentLength(request.header(QStringLiteral("content-length")));
    if (length > maxBodyBytes)
        return refused("413 Content Too Large");
    if (bytes.size() - bodyStart < length)
        return result;
    if (length > 0)
        request.body = bytes.mid(bodyStart, length);
    result.state = Result::State::Complete;
    return result;
}

} // namespace HTTPRequestParser

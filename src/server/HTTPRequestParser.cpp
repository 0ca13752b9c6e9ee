#include "server/HTTPRequestParser.h"

#include <QStringDecoder>
#include <QStringList>
#include <algorithm>

namespace HTTPRequestParser {
namespace {

const QByteArray headerEnd = QByteArrayLiteral("\r\n\r\n");
constexpr qsizetype maxChunkSizeLineBytes = 1024; // a size with its extensions is never longer

std::optional<QString> decodedUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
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

// Takes bytes into `line` up to and including the next line feed; true once `line` ends with CR LF.
bool takeLine(QByteArray &line, QByteArrayView &bytes, qsizetype cap)
{
    const qsizetype lineFeed = bytes.indexOf('\n');
    const qsizetype taken = std::min(lineFeed < 0 ? bytes.size() : lineFeed + 1, cap + 2 - line.size());
    line.append(bytes.first(taken));
    bytes = bytes.sliced(taken);
    return line.endsWith("\r\n");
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
    HTTPRequestReader reader;
    reader.feed(bytes);
    return reader.result();
}

} // namespace HTTPRequestParser

QByteArray ParsedHTTPRequest::body() const
{
    qsizetype size = 0;
    for (const QByteArray &piece : bodyPieces)
        size += piece.size();
    QByteArray whole;
    whole.reserve(size);
    for (const QByteArray &piece : bodyPieces)
        whole += piece;
    return whole;
}

using namespace HTTPRequestParser;

void HTTPRequestReader::feed(QByteArrayView bytes)
{
    if (m_phase == Phase::head)
        feedHead(bytes);
    else
        feedBody(bytes);
}

void HTTPRequestReader::feedHead(QByteArrayView bytes)
{
    // The block is refused only once its blank line can no longer end within the cap, so a request is taken
    // or refused the same whatever pieces it arrives in.
    const qsizetype room = maxHeaderBytes + headerEnd.size() - m_head.size();
    const qsizetype taken = std::min(bytes.size(), room);
    const qsizetype searchFrom = std::max<qsizetype>(0, m_head.size() - (headerEnd.size() - 1));
    const qsizetype uncheckedFrom = m_head.size();
    m_head.append(bytes.first(taken));
    const qsizetype end = m_head.indexOf(headerEnd, searchFrom);
    // Only the block itself is checked, up to its blank line: what follows is the body.
    const qsizetype blockSize = end < 0 ? m_head.size() : end + headerEnd.size();
    switch (m_headCheck.take(QByteArrayView(m_head).sliced(uncheckedFrom, blockSize - uncheckedFrom))) {
    case RequestHeadCheck::Verdict::unreadable:
        refuse("400 Bad Request");
        return;
    case RequestHeadCheck::Verdict::notHTTP:
        dropAsNotHTTP();
        return;
    case RequestHeadCheck::Verdict::readable:
        break;
    }
    if (end < 0) {
        if (m_head.size() >= maxHeaderBytes + headerEnd.size())
            refuse("431 Request Header Fields Too Large");
        return;
    }
    const QByteArray afterHead = m_head.mid(end + headerEnd.size());
    m_head.truncate(end);
    m_result.headerComplete = true;
    startBody();
    feedBody(afterHead);
    feedBody(bytes.sliced(taken));
}

void HTTPRequestReader::startBody()
{
    // A block whose request line is not UTF-8 or is missing never becomes a request. A header line is read as
    // UTF-8, or else as Latin-1, the bytes HTTP allows in a value being from that.
    const QList<QByteArray> lines = m_head.split('\n');
    const std::optional<QString> firstLine = decodedUtf8(lines.first().chopped(lines.size() > 1 ? 1 : 0));
    const QStringList requestLine = firstLine ? firstLine->split(u' ') : QStringList();
    if (requestLine.size() < 2) {
        refuse("400 Bad Request");
        return;
    }

    ParsedHTTPRequest &request = m_result.request;
    request.method = requestLine[0];
    request.path = requestLine[1];
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray bytes = i + 1 < lines.size() ? lines[i].chopped(1) : lines[i]; // without its carriage return
        const QString line = decodedUtf8(bytes).value_or(QString::fromLatin1(bytes));
        const qsizetype colon = line.indexOf(u':');
        if (colon < 0)
            continue;
        request.headers.insert(trimmedBlanks(line.left(colon)).toLower(), trimmedBlanks(line.mid(colon + 1)));
    }

    if (request.hasHeader(QStringLiteral("transfer-encoding"))) {
        if (request.header(QStringLiteral("transfer-encoding")).compare(u"chunked", Qt::CaseInsensitive) != 0)
            refuse("411 Length Required");
        else
            m_phase = Phase::chunkSize;
        return;
    }
    const qint64 length = contentLength(request.header(QStringLiteral("content-length")));
    if (length > maxBodyBytes) {
        refuse("413 Content Too Large");
        return;
    }
    m_remaining = length;
    m_phase = Phase::lengthBody;
    if (length <= 0)
        complete();
}

void HTTPRequestReader::feedBody(QByteArrayView bytes)
{
    const bool chunked = m_phase == Phase::chunkSize || m_phase == Phase::chunkData || m_phase == Phase::chunkDataEnd
                         || m_phase == Phase::trailers;
    const qsizetype offered = bytes.size();
    while (!bytes.isEmpty()) {
        switch (m_phase) {
        case Phase::lengthBody:
            readSizedBody(bytes);
            break;
        case Phase::chunkSize:
            readChunkSizeLine(bytes);
            break;
        case Phase::chunkData:
            readChunkData(bytes);
            break;
        case Phase::chunkDataEnd:
            readChunkDataEnd(bytes);
            break;
        case Phase::trailers:
            readTrailers(bytes);
            break;
        case Phase::head:
        case Phase::done:
            return;
        }
    }
    if (chunked && m_phase != Phase::done) {
        m_chunkedBytes += offered;
        if (m_chunkedBytes > maxChunkedBodyBytes)
            refuse("413 Content Too Large");
    }
}

void HTTPRequestReader::appendToBody(QByteArrayView bytes)
{
    QList<QByteArray> &pieces = m_result.request.bodyPieces;
    m_bodyBytes += bytes.size();
    // What is still to come of the body or of its chunk, these bytes included: a new piece is made only as
    // large as that, so it does not grow (and copy itself) while it fills, nor hold room it never uses.
    qint64 toCome = m_remaining;
    while (!bytes.isEmpty()) {
        if (pieces.isEmpty() || pieces.constLast().size() >= ParsedHTTPRequest::bodyPieceBytes)
            pieces.emplaceBack().reserve(qsizetype(std::min<qint64>(toCome, ParsedHTTPRequest::bodyPieceBytes)));
        QByteArray &piece = pieces.last();
        const qsizetype taken = std::min(bytes.size(), ParsedHTTPRequest::bodyPieceBytes - piece.size());
        piece.append(bytes.first(taken));
        bytes = bytes.sliced(taken);
        toCome -= taken;
    }
}

void HTTPRequestReader::readSizedBody(QByteArrayView &bytes)
{
    const qsizetype taken = qsizetype(std::min<qint64>(bytes.size(), m_remaining));
    appendToBody(bytes.first(taken));
    bytes = bytes.sliced(taken);
    m_remaining -= taken;
    if (m_remaining == 0)
        complete();
}

void HTTPRequestReader::readChunkSizeLine(QByteArrayView &bytes)
{
    if (!takeLine(m_line, bytes, maxChunkSizeLineBytes)) {
        // A last "\r" may be the start of the line end.
        if (m_line.size() - (m_line.endsWith('\r') ? 1 : 0) > maxChunkSizeLineBytes)
            refuse("400 Bad Request");
        return;
    }
    QByteArray sizeText = m_line.chopped(2);
    m_line.clear();
    if (sizeText.size() > maxChunkSizeLineBytes) {
        refuse("400 Bad Request");
        return;
    }
    if (const qsizetype extension = sizeText.indexOf(';'); extension >= 0)
        sizeText.truncate(extension);
    sizeText = sizeText.trimmed();
    bool ok = false;
    const qint64 size = sizeText.toLongLong(&ok, 16);
    if (!ok || size < 0 || sizeText.startsWith('+') || sizeText.startsWith('-')) {
        refuse("400 Bad Request");
        return;
    }
    if (size > maxBodyBytes - m_bodyBytes) {
        refuse("413 Content Too Large");
        return;
    }
    m_remaining = size;
    m_phase = size == 0 ? Phase::trailers : Phase::chunkData;
}

void HTTPRequestReader::readChunkData(QByteArrayView &bytes)
{
    const qsizetype taken = qsizetype(std::min<qint64>(bytes.size(), m_remaining));
    appendToBody(bytes.first(taken));
    bytes = bytes.sliced(taken);
    m_remaining -= taken;
    if (m_remaining == 0)
        m_phase = Phase::chunkDataEnd;
}

void HTTPRequestReader::readChunkDataEnd(QByteArrayView &bytes)
{
    const qsizetype taken = std::min<qsizetype>(bytes.size(), 2 - m_line.size());
    m_line.append(bytes.first(taken));
    bytes = bytes.sliced(taken);
    if (m_line.size() < 2)
        return;
    const bool lineEnd = m_line == "\r\n";
    m_line.clear();
    if (!lineEnd)
        refuse("400 Bad Request");
    else
        m_phase = Phase::chunkSize;
}

void HTTPRequestReader::readTrailers(QByteArrayView &bytes)
{
    // Trailers, if any, end with an empty line; together they are held to the header block's cap. An
    // unfinished one is refused only once its empty line can no longer come within the cap.
    const qsizetype before = bytes.size();
    const bool lineDone = takeLine(m_line, bytes, maxHeaderBytes + 2);
    m_trailerBytes += before - bytes.size();
    if (lineDone && m_line == "\r\n") {
        m_line.clear();
        if (m_trailerBytes - 2 > maxHeaderBytes)
            refuse("413 Content Too Large");
        else
            complete();
        return;
    }
    if (lineDone)
        m_line.clear(); // a trailer's content is not kept
    if (m_trailerBytes > maxHeaderBytes + 2)
        refuse("413 Content Too Large");
}

void HTTPRequestReader::refuse(const char *status)
{
    endUnread(Result::State::Refused, QString::fromLatin1(status));
}

void HTTPRequestReader::dropAsNotHTTP()
{
    endUnread(Result::State::NotHTTP, QString());
}

void HTTPRequestReader::endUnread(Result::State state, const QString &status)
{
    m_phase = Phase::done;
    m_result = Result();
    m_result.state = state;
    m_result.status = status;
    m_result.headerComplete = true;
    m_head.clear();
    m_line.clear();
    m_bodyBytes = 0;
}

void HTTPRequestReader::complete()
{
    m_phase = Phase::done;
    m_result.state = Result::State::Complete;
    m_head.clear();
    m_line.clear();
}

#include "server/HTTPRequestParser.h"
#include "server/HTTPResponses.h"
#include "server/UnreadableBytes.h"
#include "support/TestMain.h"

#include <QTest>

using HTTPRequestParser::Result;

namespace {

// What a reader makes of `bytes` when they arrive in pieces of `pieceSize`.
Result fedInPieces(const QByteArray &bytes, qsizetype pieceSize)
{
    HTTPRequestReader reader;
    for (qsizetype at = 0; at < bytes.size(); at += pieceSize)
        reader.feed(QByteArrayView(bytes).sliced(at, std::min(pieceSize, bytes.size() - at)));
    return reader.result();
}

} // namespace

class HTTPWireTest : public QObject {
    Q_OBJECT
private slots:
    void framing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<QByteArray>("body");

        const QByteArray head = "POST /v1/chat/completions HTTP/1.1\r\nHost: 127.0.0.1\r\n";
        QTest::newRow("no blank line yet") << head << false << QByteArray();
        QTest::newRow("no protocol version") << QByteArray("GET /v1/models\r\n\r\n") << true << QByteArray();
        QTest::newRow("body short of its length") << head + "Content-Length: 10\r\n\r\n0123" << false << QByteArray();
        QTest::newRow("bytes past the length are not body")
            << head + "Content-Length: 10\r\n\r\n0123456789extra" << true << QByteArray("0123456789");
        QTest::newRow("no length: empty body") << head + "\r\nignored" << true << QByteArray();
        QTest::newRow("negative length") << head + "Content-Length: -5\r\n\r\nabc" << true << QByteArray();
        QTest::newRow("letters in the length") << head + "Content-Length: 1x\r\n\r\nabc" << true << QByteArray();
        QTest::newRow("plus sign and blanks") << head + "Content-Length:  +3 \r\n\r\nabc" << true << QByteArray("abc");
        QTest::newRow("chunked body decoded")
            << head + "Transfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n4;ext=1\r\ndefg\r\n0\r\n\r\n" << true
            << QByteArray("abcdefg");
        QTest::newRow("chunked body without its last chunk")
            << head + "Transfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n" << false << QByteArray();
    }
    void framing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, complete);
        QFETCH(QByteArray, body);
        for (const Result &result : {HTTPRequestParser::parse(bytes), fedInPieces(bytes, 1)}) {
            QCOMPARE(result.state == Result::State::Complete, complete);
            if (complete)
                QCOMPARE(result.request.body(), body);
        }
    }

    void headersAreFoldedAndTrimmed()
    {
        const Result result = HTTPRequestParser::parse("get /v1/models?x=1 HTTP/1.1\r\nAuthorization:  Bearer k \t\r\n"
                                                       "no colon here\r\nX-Twice: one\r\nx-twice: two\r\n\r\n");
        QCOMPARE(result.state, Result::State::Complete);
        QCOMPARE(result.request.method, QString("get"));
        QCOMPARE(result.request.path, QString("/v1/models?x=1"));
        QCOMPARE(result.request.header("authorization"), QString("Bearer k"));
        QCOMPARE(result.request.header("x-twice"), QString("two"));
        QCOMPARE(result.request.headers.size(), 2);
    }

    // Refusals come as soon as the bytes decide them, whatever pieces they arrive in: a header block that can
    // never be read is refused before its blank line would have come.
    void refusedAtOnce_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("status");
        const QByteArray head = "POST /v1/chat/completions HTTP/1.1\r\n";
        const QByteArray bigHeader = "X-Big: " + QByteArray(HTTPRequestParser::maxHeaderBytes, 'a') + "\r\n";
        QTest::newRow("header block past the cap, unfinished") << head + bigHeader << "431 Request Header Fields Too Large";
        QTest::newRow("header block past the cap") << head + bigHeader + "\r\n" << "431 Request Header Fields Too Large";
        QTest::newRow("announced body past the cap")
            << head + "Content-Length: " + QByteArray::number(HTTPRequestParser::maxBodyBytes + 1) + "\r\n\r\n"
            << "413 Content Too Large";
        QTest::newRow("chunk past the cap")
            << head + "Transfer-Encoding: chunked\r\n\r\n" + QByteArray::number(HTTPRequestParser::maxBodyBytes + 1, 16) + "\r\n"
            << "413 Content Too Large";
        QTest::newRow("other transfer coding") << head + "Transfer-Encoding: gzip\r\n\r\n" << "411 Length Required";
        QTest::newRow("broken chunk size") << head + "Transfer-Encoding: chunked\r\n\r\nzz\r\n" << "400 Bad Request";
        QTest::newRow("chunk size beyond 64 bits after a first chunk")
            << head + "Transfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n7fffffffffffffff\r\n" << "413 Content Too Large";
        QTest::newRow("trailers past the cap, unfinished")
            << head + "Transfer-Encoding: chunked\r\n\r\n0\r\nX-Trailer: " + QByteArray(HTTPRequestParser::maxHeaderBytes, 'a')
            << "413 Content Too Large";
        QByteArray tinyChunks;
        const QByteArray tinyChunk = "1;" + QByteArray(1000, 'x') + "\r\nA\r\n";
        while (tinyChunks.size() <= HTTPRequestParser::maxChunkedBodyBytes)
            tinyChunks += tinyChunk;
        QTest::newRow("tiny chunks with long size lines past the encoded cap")
            << head + "Transfer-Encoding: chunked\r\n\r\n" + tinyChunks << "413 Content Too Large";
        QTest::newRow("chunk size line past its cap, ended")
            << head + "Transfer-Encoding: chunked\r\n\r\n3;" + QByteArray(1100, 'x') + "\r\nabc\r\n0\r\n\r\n"
            << "400 Bad Request";

        QTest::newRow("no request line") << QByteArray("\r\n\r\n") << "400 Bad Request";
        QTest::newRow("one-word request line") << QByteArray("GET\r\n\r\n") << "400 Bad Request";
        QTest::newRow("bare line feed") << QByteArray("GET /v1/models HTTP/1.1\nHost: 127.0.0.1") << "400 Bad Request";
        QTest::newRow("carriage return without its line feed")
            << QByteArray("GET /v1/models HTTP/1.1\rHost: 127.0.0.1") << "400 Bad Request";
        QTest::newRow("control byte") << head + QByteArray("X-Name: a\0b", 11) << "400 Bad Request";
        QTest::newRow("request line not UTF-8") << QByteArray("GET /\xff\xfe HTTP/1.1\r\n") << "400 Bad Request";
        QTest::newRow("UTF-8 sequence cut short") << QByteArray("GET /\xc3 HTTP/1.1\r\n") << "400 Bad Request";
        QTest::newRow("UTF-8 sequence cut by the request line's end") << QByteArray("GET /\xc3\r\nX: a") << "400 Bad Request";
        QTest::newRow("random bytes") << unreadableBytes(512, 68) << "400 Bad Request";
    }
    void refusedAtOnce()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, status);
        const Result result = HTTPRequestParser::parse(bytes);
        QCOMPARE(result.state, Result::State::Refused);
        QCOMPARE(result.status, status);
        const Result inPieces = fedInPieces(bytes, bytes.size() < 1024 * 1024 ? 1 : 4093);
        QCOMPARE(inPieces.state, Result::State::Refused);
        QCOMPARE(inPieces.status, status);
    }

    void piecesGiveTheSameRequestAsOneRead_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("announced length") << QByteArray("POST /x HTTP/1.1\r\nContent-Length: 4\r\n\r\nbody") << QByteArray("body");
        QTest::newRow("header value in UTF-8, cut anywhere")
            << QByteArray("GET /x HTTP/1.1\r\nX-Name: Zo\xc3\xab \xe2\x82\xac \xf0\x9f\x99\x82\r\n\r\n") << QByteArray();
        QTest::newRow("header values holding bytes from 0x80 on")
            << QByteArray("GET /x HTTP/1.1\r\nUser-Agent: Caf\xe9\r\nX-Bytes: \x80\xff\xc3\r\n\r\n") << QByteArray();
        const QByteArray head = "POST /x HTTP/1.1\r\nX-Pad: ";
        QTest::newRow("header block ending at the cap")
            << head + QByteArray(HTTPRequestParser::maxHeaderBytes - head.size(), 'a') + "\r\n\r\n" << QByteArray();
        const QByteArray trailer = "X-Trailer: ";
        QTest::newRow("trailers at the cap")
            << QByteArray("POST /x HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n") + trailer
                   + QByteArray(HTTPRequestParser::maxHeaderBytes - trailer.size() - 2, 'a') + "\r\n\r\n"
            << QByteArray("abc");
        // Long bodies are kept in pieces; the bytes come out whole and in order wherever the pieces end.
        QByteArray longBody(2 * ParsedHTTPRequest::bodyPieceBytes + 3, Qt::Uninitialized);
        for (qsizetype i = 0; i < longBody.size(); ++i)
            longBody[i] = char('a' + i % 26);
        QTest::newRow("announced body longer than a piece")
            << "POST /x HTTP/1.1\r\nContent-Length: " + QByteArray::number(longBody.size()) + "\r\n\r\n" + longBody
            << longBody;
        const QByteArray firstChunk = longBody.left(ParsedHTTPRequest::bodyPieceBytes + 7);
        const QByteArray secondChunk = longBody.mid(firstChunk.size());
        QTest::newRow("chunks across pieces")
            << "POST /x HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n" + QByteArray::number(firstChunk.size(), 16) + "\r\n"
                   + firstChunk + "\r\n" + QByteArray::number(secondChunk.size(), 16) + "\r\n" + secondChunk + "\r\n0\r\n\r\n"
            << longBody;
        QTest::newRow("chunk size line at its cap")
            << QByteArray("POST /x HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n3;") + QByteArray(1022, 'x')
                   + "\r\nabc\r\n0\r\n\r\n"
            << QByteArray("abc");
    }
    // Bytes from 0x80 on in a value, which HTTP allows (Latin-1 text as clients send it), are read as Latin-1
    // where they are not UTF-8.
    void headerValuesAreReadAsUtf8OrElseLatin1()
    {
        const Result result = HTTPRequestParser::parse(
            "GET /x HTTP/1.1\r\nUser-Agent: Caf\xe9\r\nX-Name: Zo\xc3\xab\r\nX-Bytes: \x80\xff\r\n\r\n");
        QCOMPARE(result.state, Result::State::Complete);
        QCOMPARE(result.request.header("user-agent"), QStringLiteral("Café"));
        QCOMPARE(result.request.header("x-name"), QStringLiteral("Zoë"));
        QCOMPARE(result.request.header("x-bytes"), QStringLiteral("\u0080\u00ff"));
    }

    void piecesGiveTheSameRequestAsOneRead()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, body);
        // Every request here is decided by its last byte; the cuts near the end are where a cap could misjudge.
        for (qsizetype cut = qMax<qsizetype>(0, bytes.size() - 1100); cut < bytes.size(); ++cut)
            QCOMPARE(HTTPRequestParser::parse(bytes.left(cut)).state, Result::State::Incomplete);
        const Result whole = HTTPRequestParser::parse(bytes);
        QCOMPARE(whole.state, Result::State::Complete);
        QCOMPARE(whole.request.body(), body);
        for (const qsizetype pieceSize : {1, 2, 5, 1000}) {
            const Result inPieces = fedInPieces(bytes, pieceSize);
            QCOMPARE(inPieces.state, Result::State::Complete);
            QCOMPARE(inPieces.request.body(), body);
        }
    }

    void aTLSHelloIsNotHTTP()
    {
        // The start of a TLS 1.2 ClientHello record.
        const QByteArray hello("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03", 11);
        QCOMPARE(HTTPRequestParser::parse(hello).state, Result::State::NotHTTP);
        QCOMPARE(fedInPieces(hello, 1).state, Result::State::NotHTTP);
    }

    void chunksCountUtf8Bytes()
    {
        QCOMPARE(HTTPResponses::chunk(QByteArray(255, 'a')).left(4), QByteArray("ff\r\n"));
        QCOMPARE(HTTPResponses::chunk(QByteArray(4096, 'a')).left(6), QByteArray("1000\r\n"));
        QCOMPARE(HTTPResponses::chunk("\xe2\x82\xac"), QByteArray("3\r\n\xe2\x82\xac\r\n"));
        QVERIFY(HTTPResponses::chunk(QByteArray()).isEmpty());
    }

    void wholeResponseCarriesCrossOriginHeadersOnlyWhenAsked()
    {
        const QByteArray plain = HTTPResponses::whole("204 No Content", "text/plain", {}, false);
        QCOMPARE(plain, QByteArray("HTTP/1.1 204 No Content\r\nContent-Type: text/plain\r\nContent-Length: 0\r\n"
                                   "Connection: close\r\n\r\n"));
        QVERIFY(HTTPResponses::whole("200 OK", "text/plain", "x", true).contains("Access-Control-Allow-Origin: *\r\n"));
    }
};
OVRI_TEST(HTTPWireTest);

#include "tst_httpwire.moc"

/*
 * Cuts byte streams into pieces of many sizes and checks that the line reader gives the same lines
 * each time, whether they end in LF, CR LF or a lone CR. The calls follow a fixed order: feed a
 * piece, take lines until there are none, and after the last piece ask finish() for a line that
 * had no end. The reader hands out bytes and the tests decode whole lines, so a character split
 * between two pieces comes out intact.
 */
#include "providers/StreamLineReader.h"
#include "support/TestMain.h"

#include <QTest>

namespace {
// Feeds one piece and decodes the lines it completes.
QStringList feed(StreamLineReader &reader, const QByteArray &piece)
{
    reader.feed(piece);
    QStringList lines;
    while (const auto line = reader.nextLine())
        lines << QString::fromUtf8(*line);
    return lines;
}

// Feeds `bytes` in pieces of `pieceSize` and collects every line, the unterminated last one included.
QStringList readAll(const QByteArray &bytes, int pieceSize)
{
    StreamLineReader reader;
    QStringList lines;
    // mid() gives a shorter last piece when the size does not divide evenly. With no bytes the
    // loop is skipped and only finish() is asked.
    for (qsizetype at = 0; at < bytes.size(); at += pieceSize)
        lines << feed(reader, bytes.mid(at, pieceSize));
    if (auto last = reader.finish())
        lines << QString::fromUtf8(*last);
    return lines;
}
} // namespace

class StreamLineReaderTest : public QObject {
    Q_OBJECT
private slots:
    void lineEndsInEveryPiecing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("LF") << QByteArray("a\nb\n\nc") << QStringList{"a", "b", "", "c"};
        // An end at the very end of the bytes adds no empty line after "c".
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n\r\nc\r\n") << QStringList{"a", "b", "", "c"};
        QTest::newRow("lone CR") << QByteArray("a\rb\r\rc") << QStringList{"a", "b", "", "c"};
        // Read as "a" CR LF, then a lone CR for an empty line, "b" LF, CR LF for another empty
        // line, and "c".
        QTest::newRow("mixed") << QByteArray("a\r\n\rb\n\r\nc") << QStringList{"a", "", "b", "", "c"};
        QTest::newRow("UTF-8") << QByteArray("data: h\xc3\xa9llo \xf0\x9f\x91\x8d\r\nnext")
                               << QStringList{QString::fromUtf8("data: héllo 👍"), "next"};
        QTest::newRow("nothing") << QByteArray() << QStringList{};
    }

    void lineEndsInEveryPiecing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        // Every piece size puts a boundary between CR and LF and inside multi-byte characters somewhere.
        for (int pieceSize = 1; pieceSize <= bytes.size() + 1; ++pieceSize)
            QCOMPARE(readAll(bytes, pieceSize), lines);
    }

    // A CR completes its line at once, without waiting to see whether LF follows. The LF that
    // opens the next piece then belongs to that CR and must not produce an empty line.
    void linesArriveAsSoonAsTheyEnd()
    {
        StreamLineReader reader;
        QCOMPARE(feed(reader, "data: one\r"), QStringList{"data: one"});
        QCOMPARE(feed(reader, "\ndata: t"), QStringList{});
        QCOMPARE(feed(reader, "wo\n"), QStringList{"data: two"});
        QCOMPARE(reader.finish(), std::nullopt);
    }

    void lineLongerThanTheLimitEndsTheRead()
    {
        StreamLineReader reader;
        const QByteArray mebibyte(1024 * 1024, 'a');
        QCOMPARE(feed(reader, "data: first\n" + mebibyte), QStringList{"data: first"});
        // Feeds one mebibyte at a time until the unfinished line is longer than the limit; no call
        // may give out a part of it.
        for (qsizetype fed = mebibyte.size(); fed <= StreamLineReader::maxLineBytes; fed += mebibyte.size())
            QVERIFY(feed(reader, mebibyte).isEmpty());
        QVERIFY(reader.lineTooLong());
        QVERIFY(feed(reader, "\ndata: later\n").isEmpty()); // nothing more is read
        QCOMPARE(reader.finish(), std::nullopt);

        StreamLineReader atTheLimit; // a line of exactly the limit is still a line
        const QStringList lines = feed(atTheLimit, QByteArray(StreamLineReader::maxLineBytes, 'b') + "\nnext\n");
        QCOMPARE(lines.size(), 2);
        QVERIFY(!atTheLimit.lineTooLong());
    }

    void invalidBytesDoNotStopTheReader()
    {
        const QStringList lines = readAll("bad \xff\xfe\nok\n", 3);
        // The first line is not compared, since its bad bytes decode to replacement characters;
        // what counts is that the next line is unharmed.
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[1], QString("ok"));
    }
};
OVRI_TEST(StreamLineReaderTest);

#include "tst_streamlinereader.moc"

#include "core/JsonArraySplitter.h"
#include "support/TestMain.h"

#include <QTest>
#include <optional>

namespace {
// The elements of `text` split as it arrives in pieces of `pieceSize` bytes; nothing when it is no array.
std::optional<QList<QByteArray>> splitInPieces(const QByteArray &text, qsizetype pieceSize)
{
    JsonArraySplitter splitter;
    QList<QByteArray> elements;
    QByteArray pending;
    for (qsizetype at = 0;; at += pieceSize) {
        const bool isLast = at + pieceSize >= text.size();
        pending += text.mid(at, pieceSize);
        if (!splitter.split(pending, isLast))
            return std::nullopt;
        for (qsizetype i = 0; i < splitter.count(); ++i)
            elements << splitter.element(i).toByteArray();
        pending.remove(0, splitter.consumed());
        if (isLast)
            return elements;
    }
}
} // namespace

// Stored lists are split into their elements as their text is read, piece by piece.
class JsonArraySplitterTest : public QObject {
    Q_OBJECT
private slots:
    // Wherever the pieces are cut (inside strings, escapes, numbers, nested values), the same elements.
    void elementsDoNotDependOnWhereThePiecesEnd()
    {
        // Spelled with escapes: moc misreads raw string literals holding these quotes and backslashes.
        const QByteArray text = " [ {\"a\":\"x\\\"],[{\\\\\",\"b\":[1,{\"c\":\"}\"}]} , 12.5e3,\"s\\\\\\\\\" ,[],true,\n"
                                "  null , {\"d\":\"\\u00e9\"}]\n";
        const QList<QByteArray> expected{"{\"a\":\"x\\\"],[{\\\\\",\"b\":[1,{\"c\":\"}\"}]}", "12.5e3", "\"s\\\\\\\\\"", "[]",
                                         "true", "null", "{\"d\":\"\\u00e9\"}"};
        for (qsizetype pieceSize = 1; pieceSize <= text.size(); ++pieceSize)
            QCOMPARE(splitInPieces(text, pieceSize), expected);
        QCOMPARE(splitInPieces("[]", 1), QList<QByteArray>());
        QCOMPARE(splitInPieces(" [ ] ", 2), QList<QByteArray>());
    }

    void onlyOneArrayIsSplit_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("object") << QByteArray("{\"a\":1}");
        QTest::newRow("unterminated") << QByteArray("[{\"a\":1},{\"b\":");
        QTest::newRow("unterminated string") << QByteArray("[\"abc");
        QTest::newRow("trailing comma") << QByteArray("[1,]");
        QTest::newRow("missing comma") << QByteArray("[1 2]");
        QTest::newRow("two commas") << QByteArray("[1,,2]");
        QTest::newRow("after the array") << QByteArray("[1] x");
        QTest::newRow("a second array") << QByteArray("[1][2]");
    }
    void onlyOneArrayIsSplit()
    {
        QFETCH(QByteArray, text);
        for (qsizetype pieceSize : {qsizetype(1), qsizetype(3), std::max<qsizetype>(text.size(), 1)})
            QCOMPARE(splitInPieces(text, pieceSize), std::nullopt);
    }
};

OVRI_TEST(JsonArraySplitterTest);
#include "tst_jsonarraysplitter.moc"

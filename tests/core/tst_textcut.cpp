#include "core/TextCut.h"
#include "support/TestMain.h"

#include <QTest>

namespace {
const QString accent = QString(QChar(0x301));
const QString flag = QStringLiteral("🇫🇷"); // one character of four units
} // namespace

class TextCutTest : public QObject {
    Q_OBJECT
private slots:
    void cuts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("n");
        QTest::addColumn<bool>("exceeds");
        QTest::addColumn<QString>("head");
        QTest::addColumn<QString>("tail");
        QTest::addRow("short") << "abc" << qsizetype(5) << false << "abc" << "abc";
        QTest::addRow("exactly n") << "abcde" << qsizetype(5) << false << "abcde" << "abcde";
        QTest::addRow("one more") << "abcdef" << qsizetype(5) << true << "abcde" << "bcdef";
        QTest::addRow("accented letters count once") << QString("e" + accent).repeated(3) << qsizetype(2) << true
                                                     << QString("e" + accent).repeated(2)
                                                     << QString("e" + accent).repeated(2);
        QTest::addRow("flags fill the bound exactly") << flag.repeated(3) << qsizetype(3) << false << flag.repeated(3)
                                                      << flag.repeated(3);
        // One character made of many marks is longer than any cut of it may be.
        QTest::addRow("one huge character") << "e" + accent.repeated(99) << qsizetype(3) << true
                                            << "e" + accent.repeated(11) << accent.repeated(12);
        QTest::addRow("huge character after letters") << "ab" + QString("e" + accent.repeated(20)) << qsizetype(2)
                                                      << true << "ab" << accent.repeated(8);
        // Past the bound, a cut never splits a surrogate pair.
        QTest::addRow("emoji with marks") << QString("😀" + accent.repeated(20)) << qsizetype(1) << true << "😀" + accent.repeated(2)
                                          << accent.repeated(4);
        QTest::addRow("marks before an emoji") << QString("e" + accent.repeated(10) + "😀") << qsizetype(1) << true
                                               << "e" + accent.repeated(3) << "😀";
        QTest::addRow("nothing kept") << "abc" << qsizetype(0) << true << "" << "";
    }
    void cuts()
    {
        QFETCH(QString, text);
        QFETCH(qsizetype, n);
        QFETCH(bool, exceeds);
        QFETCH(QString, head);
        QFETCH(QString, tail);
        QCOMPARE(TextCut::exceeds(text, n), exceeds);
        QCOMPARE(TextCut::head(text, n), head);
        QCOMPARE(TextCut::tail(text, n), tail);
    }

    void weightCountsSizeToo()
    {
        QCOMPARE(TextCut::weight("abc"), 3);
        QCOMPARE(TextCut::weight(flag.repeated(3)), 3);
        QCOMPARE(TextCut::weight("e" + accent.repeated(99)), 25);
        QCOMPARE(TextCut::weight({}), 0);
    }

    // Millions of marks in one character are cut about as fast as a short text.
    void aHugeCharacterIsCutWithoutSegmentingItAll()
    {
        const QString marks = "e" + accent.repeated(20'000'000);
        QCOMPARE(TextCut::head(marks, 4000).size(), 16000);
        QCOMPARE(TextCut::tail(marks, 4000).size(), 16000);
        QVERIFY(TextCut::exceeds(marks, 12000));
    }
};
OVRI_TEST(TextCutTest);

#include "tst_textcut.moc"

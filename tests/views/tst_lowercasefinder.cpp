/*
 * Holds LowerCaseFinder to what QString::toLower gives, both on UTF-16 text and on the same text
 * as UTF-8 bytes. One test sweeps the whole of Unicode with queries built from each character, the
 * other runs a table of chosen texts and queries, where matches start, break off or end at awkward
 * places.
 */
#include "views/window/palette/LowerCaseFinder.h"
#include "support/TestMain.h"

#include <QTest>

class LowerCaseFinderTest : public QObject {
    Q_OBJECT
private slots:
    // Every character is lower-cased as QString::toLower does it: a query of its lower case finds it, alone and
    // between other letters, and a query of itself only where its lower case holds it; the same in the text's
    // UTF-8.
    void everyCharacterAsToLowerHasIt()
    {
        int checked = 0;
        for (char32_t character = 0; character <= QChar::LastValidCodePoint; ++character) {
            // Half a pair is no character and has no UTF-8 form; the table's last row covers one
            // in UTF-16.
            if (QChar::isSurrogate(character))
                continue;
            const QString alone = QString::fromUcs4(&character, 1);
            const QString text = QLatin1String("Ab") + alone + QLatin1String("Cd");
            const QByteArray utf8 = text.toUtf8();
            const QString lower = alone.toLower();
            const LowerCaseFinder lowerAlone(lower);
            const LowerCaseFinder lowerBetween(QLatin1String("b") + lower + QLatin1String("c"));
            if (!lowerAlone.isIn(text) || !lowerBetween.isIn(text) || !lowerAlone.isInUtf8(utf8)
                || !lowerBetween.isInUtf8(utf8))
                QFAIL(qPrintable(QString::number(character, 16)));
            // The query is taken as it stands, not lower-cased: "A" is not in "abacd", while "a"
            // is.
            const LowerCaseFinder itself(alone);
            const bool held = text.toLower().contains(alone);
            if (itself.isIn(text) != held || itself.isInUtf8(utf8) != held)
                QFAIL(qPrintable(QString::number(character, 16)));
            ++checked;
        }
        // The sweep should count 1,114,112 code points less 2,048 surrogates, 1,112,064; a loop
        // that skipped too much would fail here.
        QVERIFY(checked > 1'000'000);
    }

    void findsWhereLowerCaseHoldsTheQuery_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("isIn");
        QTest::newRow("empty query") << "Text" << "" << true;
        QTest::newRow("empty text") << "" << "a" << false;
        QTest::newRow("text shorter than the query") << "AB" << "abc" << false;
        QTest::newRow("at the start") << "Garden party" << "garden" << true;
        QTest::newRow("at the end") << "Garden party" << "party" << true;
        QTest::newRow("cut off at the end") << "Garden part" << "party" << false;
        // "aa" matches at 0 and fails on the third letter, yet the match starts at 1, inside the
        // failed one.
        QTest::newRow("after a false start") << "AAAB" << "aab" << true;
        // İ lower-cases to i and U+0307, so this match starts inside one character's lower case.
        QTest::newRow("second unit of a lower case of two") << "xİy" << "\u0307y" << true;
        QTest::newRow("both units of a lower case of two") << "xİy" << "xi\u0307y" << true;
        QTest::newRow("first unit, then another") << "xİy" << "xiy" << false;
        // 😀 is D83D DE00 in UTF-16. The text is valid, so its UTF-8 is searched for this half too.
        QTest::newRow("low half of a pair") << "a😀b" << QString(QChar(0xDE00)) + "b" << true;
        QTest::newRow("two-byte start after false ones") << "ÀàÀ àb" << "àb" << true;
        // Ġ is C4 A0 and à is C3 A0 in UTF-8: the last byte alone must not count as a match.
        QTest::newRow("another character's last byte") << "Ġb" << "àb" << false;
        QTest::newRow("three-byte start, capital") << "x ＡＡ ＡＢ" << "ａｂ" << true;
        QTest::newRow("four-byte characters, capital") << "𐐀x 𐐀𐐁" << "𐐨𐐩" << true;
        QTest::newRow("text ends within the query") << "ends in Ω" << "ωm" << false;
        QTest::newRow("lone surrogate in the text") << QString("a") + QChar(0xD800) + "B" << QString(QChar(0xD800)) + "b"
                                                    << true;
    }

    void findsWhereLowerCaseHoldsTheQuery()
    {
        QFETCH(QString, text);
        QFETCH(QString, query);
        QFETCH(bool, isIn);
        QCOMPARE(LowerCaseFinder(query).isIn(text), isIn);
        // Checks the row's own expectation against toLower, so a wrong row fails as well.
        QCOMPARE(text.toLower().contains(query), isIn);
        if (text.isValidUtf16()) // UTF-8 cannot carry half a surrogate pair
            QCOMPARE(LowerCaseFinder(query).isInUtf8(text.toUtf8()), isIn);
    }
};

OVRI_TEST(LowerCaseFinderTest);
#include "tst_lowercasefinder.moc"

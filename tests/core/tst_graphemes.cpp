#include "core/Graphemes.h"
#include "support/TestMain.h"

#include <QRandomGenerator>
#include <QTest>
#include <QTextBoundaryFinder>

namespace {

// All character boundaries of the whole text, the slow and obviously right way.
QList<qsizetype> boundaries(const QString &text)
{
    QList<qsizetype> all;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary())
        all << at;
    return all;
}

bool splitsASurrogatePair(const QString &text, const QList<qsizetype> &boundaries)
{
    return std::any_of(boundaries.cbegin(), boundaries.cend(),
                       [&](qsizetype at) { return at < text.size() && text[at].isLowSurrogate(); });
}

// Text made of pieces that interact across character boundaries: combining marks, joiners, CR LF, Hangul jamo,
// next to plain letters and ideographs; with either flags or emoji (Qt's own segmentation splits a flag that
// follows an emoji, which a cut that looks at less of the text cannot reproduce).
QString randomText(QRandomGenerator &random, int pieces, bool flags)
{
    static const QStringList common{
        "a", "Z", " ", "\n", "\r", "\r\n", "é", "e\u0301", "\u0301", "\u200D", "中", "ж", "\u1100", "\u1161",
        "\u11A8", "한", "\uFE0F", "#", "—", "…",
    };
    static const QStringList withFlags = common + QStringList{"🇩", "🇪", "🇫🇷"};
    static const QStringList withEmoji = common + QStringList{"👩", "👩‍👩‍👧", "\U0001F3FD"};
    const QStringList &pool = flags ? withFlags : withEmoji;
    QString text;
    for (int i = 0; i < pieces; ++i)
        text += pool.at(random.bounded(int(pool.size())));
    return text;
}

} // namespace

class GraphemesTest : public QObject {
    Q_OBJECT
private slots:
    void countsUserPerceivedCharacters()
    {
        QCOMPARE(Graphemes::count(""), 0);
        QCOMPARE(Graphemes::count("abc"), 3);
        QCOMPARE(Graphemes::count("e\u0301👩‍👩‍👧\r\n🇫🇷"), 4);
    }

    // Common text is counted without Qt's segmentation where that gives the same answer: every code point of
    // the BMP and of the plane of emoji between letters, line ends, ideographs, Hangul syllables (which pair with
    // jamo only) and emoji (which join only what extends them).
    void everyCodePointAmongPlainLettersAndEmojiCountsAsQtCountsIt()
    {
        for (char32_t code = 0; code <= 0x1FFFF; ++code) {
            if (QChar::isSurrogate(code))
                continue;
            const QString point = QString::fromUcs4(&code, 1);
            const QString text = point + "a" + point + point + "\n" + point + "é가" + point + "각" + point + "中\n" + point
                                 + "👍" + point + "🫠" + point + "—" + point;
            const QList<qsizetype> all = boundaries(text);
            QList<qsizetype> wholeCodePoints = all;
            wholeCodePoints.removeIf([&](qsizetype at) { return at < text.size() && text[at].isLowSurrogate(); });
            if (Graphemes::count(text) != all.size() || Graphemes::ends(text) != wholeCodePoints)
                QFAIL(qPrintable(QStringLiteral("U+%1").arg(quint32(code), 4, 16, QLatin1Char('0'))));
        }
    }

    // Characters made of several code points, and neighbours that never join.
    void segmentsTrickyText_data()
    {
        QTest::addColumn<QStringList>("characters");
        QTest::addRow("emoji between letters") << QStringList{"a", "👍", "b", "🫠", "😀", " "};
        QTest::addRow("skin tones") << QStringList{"👍🏽", "👋🏿", "x", "🧑🏻"};
        QTest::addRow("skin tone after a letter") << QStringList{"a🏽", "b"};
        QTest::addRow("joined family") << QStringList{"👩‍👩‍👧", "👨🏽‍💻", "a"};
        QTest::addRow("joiner after a letter") << QStringList{"a\u200D", "👍"};
        QTest::addRow("flags") << QStringList{"🇫🇷", "🇩🇪", "🇩"};
        QTest::addRow("subdivision flag") << QStringList{"🏴\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F", "!"};
        QTest::addRow("variation selectors") << QStringList{"❤\uFE0F", "☺\uFE0E", "1\uFE0F\u20E3"};
        QTest::addRow("combining accents") << QStringList{"e\u0301", "é", "a\u0308\u0323", "👍\u0301"};
        QTest::addRow("Hangul") << QStringList{"한", "\u1100\u1161\u11A8", "가\u11A8", "글"};
        QTest::addRow("line ends") << QStringList{"a", "\r\n", "\r", "\r\n", "\n", "\r"};
        QTest::addRow("emoji and line ends") << QStringList{"👍", "\r\n", "😀", "\n"};
    }
    void segmentsTrickyText()
    {
        QFETCH(QStringList, characters);
        QList<qsizetype> ends;
        for (const QString &character : characters)
            ends << (ends.isEmpty() ? 0 : ends.last()) + character.size();
        const QString text = characters.join(QString());
        QCOMPARE(Graphemes::ends(text), ends);
        QCOMPARE(Graphemes::count(text), characters.size());
        QCOMPARE(Graphemes::prefix(text, 2), characters.mid(0, 2).join(QString()));
        QCOMPARE(Graphemes::suffix(text, 2), characters.mid(characters.size() - 2).join(QString()));

        // Segmented a character or two at a time, each time from where the last one ended, the ends are the same.
        for (qsizetype count : {1, 2}) {
            QList<qsizetype> piecewise;
            for (qsizetype from = 0; from < text.size();)
                from = Graphemes::appendEndsFrom(piecewise, text, from, count);
            QCOMPARE(piecewise, ends);
        }
    }

    void cutsKeepWholeCharacters()
    {
        const QString text = "ab👩‍👩‍👧a🇫🇷e\u0301";
        QCOMPARE(Graphemes::prefix(text, 3), "ab👩‍👩‍👧");
        QCOMPARE(Graphemes::suffix(text, 2), "🇫🇷e\u0301");
        QCOMPARE(Graphemes::prefix(text, 6), text);
        QCOMPARE(Graphemes::suffix(text, 9), text);
        QCOMPARE(Graphemes::prefix(text, 0), "");
        QVERIFY(Graphemes::isLongerThan(text, 5));
        QVERIFY(!Graphemes::isLongerThan(text, 6));
    }

    // The cuts look only at the end of the text they keep; they must still agree with the whole-text answer,
    // also where a run of flags or combining marks crosses the part they look at.
    void cutsAgreeWithTheWholeText()
    {
        QRandomGenerator random(20261214);
        int compared = 0;
        for (int round = 0; round < 400; ++round) {
            const QString text = randomText(random, random.bounded(1, 200), round % 2 == 0);
            const QList<qsizetype> all = boundaries(text);
            if (splitsASurrogatePair(text, all))
                continue; // Qt's own answer for the whole text is broken there
            const qsizetype n = random.bounded(1, 40);
            const QString expectedPrefix = n >= all.size() ? text : text.left(all.at(n - 1));
            const QString expectedSuffix = n >= all.size() ? text : text.mid(all.at(all.size() - 1 - n));
            QCOMPARE(Graphemes::prefix(text, n), expectedPrefix);
            QCOMPARE(Graphemes::suffix(text, n), expectedSuffix);
            QCOMPARE(Graphemes::count(text), all.size());
            ++compared;
        }
        QVERIFY(compared > 300);
        const QString flags = QString("🇩🇪").repeated(3000) + "🇩";
        QCOMPARE(Graphemes::suffix(flags, 2), "🇩🇪🇩");
    }

    // A long run of flags is cut from near its end: the pairing of its letters follows from the start of the
    // run, wherever that is and whatever comes before it.
    void longRunsOfFlags_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addRow("alone") << "";
        QTest::addRow("after a letter") << "x";
        QTest::addRow("after a line") << "🇫🇷\n";
        QTest::addRow("after an emoji") << "a👩";
        QTest::addRow("after a mark") << "e\u0301";
    }
    void longRunsOfFlags()
    {
        QFETCH(QString, before);
        for (const QString &odd : {QString(), QString("🇩")}) {
            for (const QString &after : {QString(), QString("!")}) {
                const QString text = before + odd + QString("🇩🇪").repeated(3000) + odd + after;
                const QList<qsizetype> all = boundaries(text);
                for (qsizetype n : {1, 2, 3, 50}) {
                    QCOMPARE(Graphemes::suffix(text, n), text.mid(all.at(all.size() - 1 - n)));
                }
            }
        }
    }

    void neverSplitsASurrogatePair()
    {
        // Qt places a boundary inside the emoji here.
        const QString text = "👧\u0E33";
        QCOMPARE(Graphemes::prefix(text, 1).size() % 2, 0);
        QVERIFY(!Graphemes::suffix(text, 1).front().isLowSurrogate());
    }
};
OVRI_TEST(GraphemesTest);

#include "tst_graphemes.moc"

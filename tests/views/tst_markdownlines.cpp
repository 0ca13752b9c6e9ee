/*
 * Pins down how Markdown text is split into typed lines, first as a whole and then as it grows.
 * Tables of rows give a text and the exact lines MarkdownLineParser::parse() must return for it.
 * MarkdownStreamParser is then fed ever longer prefixes of a text, and after each update its lines
 * must equal what parse() gives for that prefix. So parse() is the reference for the stream, and a
 * change to a rule has to reach both.
 */
#include "support/TestMain.h"
#include "views/chat/MarkdownLineParser.h"

#include <QTest>

using Line = MarkdownLine;
using A = MarkdownTableAlignment;
// Test columns store their values by meta type, so addColumn and QFETCH need this declared before
// they use the list.
Q_DECLARE_METATYPE(QList<MarkdownLine>)

char *toString(const MarkdownLine &line)
{
    // Indexed by the kind's integer value: the order must match the enum, and a new kind needs its
    // name at the same position.
    static const char *kinds[] = {"heading", "paragraph", "bullet", "numbered", "quote", "table", "rule", "spacer"};
    QString text = QString::fromLatin1(kinds[int(line.kind)]);
    // A table with headers a and b and one row prints as "table(a,b | 1 rows)". Cells and
    // alignments are left out, so two tables that differ only there print alike.
    if (line.kind == Line::Kind::Table)
        text += QStringLiteral("(%1 | %2 rows)").arg(line.headers.join(u','), QString::number(line.rows.size()));
    else
        text += QStringLiteral("(l%1 i%2 n%3 \"%4\")").arg(line.level).arg(line.indent).arg(line.number).arg(line.text);
    // Qt Test releases the string with delete[], which matches qstrdup's allocation.
    return qstrdup(qPrintable(text));
}

class MarkdownLinesTest : public QObject {
    Q_OBJECT
private slots:
    void parse_data()
    {
        // Values are streamed into a row in the order of these columns, and QFETCH finds them by
        // these names. A plain literal is decoded as UTF-8 into the QString column.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<MarkdownLine>>("lines");
        const auto p = [](const char *text) { return Line::paragraph(QString::fromUtf8(text)); };

        QTest::newRow("empty") << "" << QList<Line>{};
        QTest::newRow("blank lines only") << "\n  \n\t\n" << QList<Line>{};
        // A run of blank lines gives one spacer, and only between two pieces of content.
        QTest::newRow("blank runs collapse, ends vanish") << "\n\nfirst\n\n\n\nsecond\n\n"
                                                           << QList<Line>{p("first"), Line::spacer(), p("second")};
        QTest::newRow("trimmed prose") << "   some words  " << QList<Line>{p("some words")};
        QTest::newRow("adjacent prose stays apart") << "one\ntwo" << QList<Line>{p("one"), p("two")};
        QTest::newRow("heading 2 trimmed") << "## Title   " << QList<Line>{Line::heading(2, "Title")};
        QTest::newRow("heading 6") << "###### Six" << QList<Line>{Line::heading(6, "Six")};
        // Six hashes are the limit, and a plain space must follow them; otherwise the line stays
        // prose with its hashes.
        QTest::newRow("seven hashes") << "####### Seven" << QList<Line>{p("####### Seven")};
        QTest::newRow("hash then letter") << "#tag" << QList<Line>{p("#tag")};
        QTest::newRow("hashes only") << "###" << QList<Line>{p("###")};
        QTest::newRow("hash then tab") << "#\tx" << QList<Line>{p("#\tx")};
        QTest::newRow("rules") << "---\n  ***\n___" << QList<Line>{Line::rule(), Line::rule(), Line::rule()};
        // A rule is exactly three equal marks, so a fourth makes prose.
        QTest::newRow("four hyphens") << "----" << QList<Line>{p("----")};
        // Marks with spaces between them are no rule: the first hyphen and its space make a
        // bullet, and the rest is its text.
        QTest::newRow("spaced hyphens") << "- - -" << QList<Line>{Line::bullet(0, "- -")};
        QTest::newRow("spaced stars") << "* * *" << QList<Line>{Line::bullet(0, "* *")};
        QTest::newRow("quote") << "> word" << QList<Line>{Line::quote("word")};
        // The mark takes one space with it; further spaces belong to the text.
        QTest::newRow("quote keeps extra space") << ">  word" << QList<Line>{Line::quote(" word")};
        QTest::newRow("nested quote literal") << "> > deep" << QList<Line>{Line::quote("> deep")};
        QTest::newRow("no space after >") << ">word\n>" << QList<Line>{p(">word"), p(">")};
        QTest::newRow("bullets") << "- a\n* b\n\u2022 c"
                                 << QList<Line>{Line::bullet(0, "a"), Line::bullet(0, "b"), Line::bullet(0, "c")};
        // Two spaces or one tab make a level, an odd space is rounded down, and level 3 is the
        // deepest: twelve spaces would be 6 but give 3.
        QTest::newRow("bullet indents") << " - a\n  - b\n    - c\n\t\t\t\t- d\n            - e"
                                        << QList<Line>{Line::bullet(0, "a"), Line::bullet(1, "b"), Line::bullet(2, "c"),
                                                       Line::bullet(3, "d"), Line::bullet(3, "e")};
        QTest::newRow("hyphen then word") << "-word\n-" << QList<Line>{p("-word"), p("-")};
        QTest::newRow("bullet keeps extra space") << "-  word" << QList<Line>{Line::bullet(0, " word")};
        QTest::newRow("numbered keeps its number") << "3. three\n7) seven\n  12. twelve"
                                                   << QList<Line>{Line::numbered(0, 3, "three"), Line::numbered(0, 7, "seven"),
                                                                  Line::numbered(1, 12, "twelve")};
        QTest::newRow("leading zeros") << "007. bond" << QList<Line>{Line::numbered(0, 7, "bond")};
        QTest::newRow("not numbered") << "1.\n3.14 pi\n2024\n1)x"
                                      << QList<Line>{p("1."), p("3.14 pi"), p("2024"), p("1)x")};
        // Too large for the number field, so the whole line falls back to prose instead of
        // wrapping round.
        QTest::newRow("out of range") << "99999999999999999999. big" << QList<Line>{p("99999999999999999999. big")};
        QTest::newRow("full-width digits") << "\uFF11. one" << QList<Line>{p("\uFF11. one")};
        QTest::newRow("table with outer pipes")
            << "| Name | Size |\n|:--|--:|\n| a | 1 |"
            << QList<Line>{Line::table({"Name", "Size"}, {A::Leading, A::Trailing}, {{"a", "1"}})};
        // A colon on both sides centres and one on the right trails; no colon reads as leading,
        // the same as one on the left.
        QTest::newRow("table without outer pipes, no rows")
            << "x | y\n:-: | ---" << QList<Line>{Line::table({"x", "y"}, {A::Center, A::Leading}, {})};
        QTest::newRow("table then blank then prose")
            << "a|b\n-|-\n1|2\n\nafter"
            << QList<Line>{Line::table({"a", "b"}, {A::Leading, A::Leading}, {{"1", "2"}}), Line::spacer(), p("after")};
        QTest::newRow("table then prose") << "a|b\n-|-\nafter"
                                          << QList<Line>{Line::table({"a", "b"}, {A::Leading, A::Leading}, {}), p("after")};
        // Rows are neither padded nor cut to the width of the head, so users of a table must
        // expect rows of other lengths.
        QTest::newRow("rows as written") << "a|b\n-|-\n|only|\n1|2|3"
                                         << QList<Line>{Line::table({"a", "b"}, {A::Leading, A::Leading}, {{"only"}, {"1", "2", "3"}})};
        QTest::newRow("one column is no table") << "| a |\n| --- |" << QList<Line>{p("| a |"), p("| --- |")};
        QTest::newRow("bad separator") << "a | b\n--- | x" << QList<Line>{p("a | b"), p("--- | x")};
        // Each of these spoils one cell: no hyphen, a doubled colon, a colon or space inside the
        // hyphens, an empty cell, a letter. Both lines then become prose. The separator itself
        // serves as the row's name.
        for (const char *separator : {":|-", "::|-", "-:-|-", "-- -|-", "-||", "-|x"})
            QTest::newRow(separator) << QString("a|b\n") + separator << QList<Line>{p("a|b"), p(separator)};
        QTest::newRow("last line never heads a table") << "a | b" << QList<Line>{p("a | b")};
        // The table check must come before the heading check, or the first line would be taken as
        // a heading.
        QTest::newRow("table beats heading") << "# h | x\n--|--"
                                             << QList<Line>{Line::table({"# h", "x"}, {A::Leading, A::Leading}, {})};
        QTest::newRow("empty cells") << "a||b\n-|-|-" << QList<Line>{Line::table({"a", "", "b"}, {A::Leading, A::Leading, A::Leading}, {})};
        // Carriage returns end lines as line feeds do, so a reply with CR LF line ends reads the same.
        QTest::newRow("CR LF") << "# T\r\n\r\n---\r\na|b\r\n-|-\r\n1|2\r\n"
                               << QList<Line>{Line::heading(1, "T"), Line::spacer(), Line::rule(),
                                              Line::table({"a", "b"}, {A::Leading, A::Leading}, {{"1", "2"}})};
        // Two carriage returns enclose an empty line and give a spacer, whereas CR LF counts as a
        // single line end.
        QTest::newRow("lone CR") << "one\rtwo\r\rthree" << QList<Line>{p("one"), p("two"), Line::spacer(), p("three")};
    }

    void parse()
    {
        QFETCH(QString, text);
        QFETCH(QList<MarkdownLine>, lines);
        QCOMPARE(MarkdownLineParser::parse(text), lines);
    }

    // Tables and item numbers at their edges. Each text is also fed one character at a time, so a table or
    // a number cut anywhere mid-reply reads as the same text would when whole.
    void tableAndNumberEdges_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<MarkdownLine>>("lines");
        const auto p = [](const char *text) { return Line::paragraph(QString::fromUtf8(text)); };
        const QList<A> two{A::Leading, A::Leading};

        // The first line has two cells but no separator below it, so it is prose and the second
        // becomes the head. An outer pipe is dropped on either side independently: "|1|2" and
        // "3|4|" both have two cells.
        QTest::newRow("outer pipes on one side only")
            << "| a | b\nc | d |\n-|-\n|1|2\n3|4|\n| 5 | 6 |"
            << QList<Line>{p("| a | b"), Line::table({"c", "d"}, two, {{"1", "2"}, {"3", "4"}, {"5", "6"}})};
        QTest::newRow("separator spacing and alignments")
            << "  |x|y|z|  \n| :---: |  ---:  |:--|"
            << QList<Line>{Line::table({"x", "y", "z"}, {A::Center, A::Trailing, A::Leading}, {})};
        // The separator needs as many cells as the head: three against two makes no table.
        QTest::newRow("separator count differs") << "a|b|c\n-|-" << QList<Line>{p("a|b|c"), p("-|-")};
        // "||" and "|" both come down to one empty cell, neither none nor two.
        QTest::newRow("rows short, long, empty, lone pipe")
            << "a|b\n-|-\n1\t|\n1|2|3|4\n||\n|"
            << QList<Line>{Line::table({"a", "b"}, two, {{"1"}, {"1", "2", "3", "4"}, {""}, {""}})};
        // After the blank line "3|4" would need a separator of its own to be in a table.
        QTest::newRow("whitespace-only line ends rows")
            << "a|b\n-|-\n1|2\n \t\n3|4"
            << QList<Line>{Line::table({"a", "b"}, two, {{"1", "2"}}), Line::spacer(), p("3|4")};
        QTest::newRow("row without a pipe ends rows") << "a|b\n-|-\n1|2\n- item"
                                                    << QList<Line>{Line::table({"a", "b"}, two, {{"1", "2"}}),
                                                                   Line::bullet(0, "item")};
        QTest::newRow("separator without a header")
            << "|---|---|\n| a | b |" << QList<Line>{p("|---|---|"), p("| a | b |")};
        QTest::newRow("separator after prose") << "words\n|--|--|\nmore" << QList<Line>{p("words"), p("|--|--|"), p("more")};
        QTest::newRow("separator after a rule") << "---\n-|-" << QList<Line>{Line::rule(), p("-|-")};
        // Nothing bars a separator from being a head: the first line supplies cells "--" and the
        // second confirms it.
        QTest::newRow("two separators make a table") << "--|--\n--|--"
                                                     << QList<Line>{Line::table({"--", "--"}, two, {})};
        // Without their outer pipes "||" and "a|" have one cell each, and a table needs at least
        // two.
        QTest::newRow("one-cell pipes are no header") << "||\n-|-\na|\n-|-"
                                                      << QList<Line>{p("||"), p("-|-"), p("a|"), p("-|-")};
        QTest::newRow("pipe inside code splits") << "`a|b`\n-|-" << QList<Line>{Line::table({"`a", "b`"}, two, {})};
        QTest::newRow("wide pipe does not split") << "a \uFF5C b\n-|-" << QList<Line>{p("a \uFF5C b"), p("-|-")};
        QTest::newRow("no-break spaces trimmed from cells")
            << "a\u00A0|\u00A0b\n-\u2003|\u2003-" << QList<Line>{Line::table({"a", "b"}, two, {})};
        QTest::newRow("cut after the header") << "| a | b |\n" << QList<Line>{p("| a | b |")};
        QTest::newRow("cut inside the separator") << "| a | b |\n|--" << QList<Line>{p("| a | b |"), p("|--")};
        // The second cell is a lone colon, which becomes valid only when a hyphen follows.
        QTest::newRow("cut after a separator colon") << "| a | b |\n|--|:" << QList<Line>{p("| a | b |"), p("|--|:")};
        QTest::newRow("cut after the separator") << "| a | b |\n|--|--|\n"
                                                 << QList<Line>{Line::table({"a", "b"}, two, {})};
        QTest::newRow("cut inside a row") << "| a | b |\n|--|--|\n| 1"
                                          << QList<Line>{Line::table({"a", "b"}, two, {{"1"}})};
        // With no pipe yet the line is prose below the table; the next character may turn it into
        // a row, so the stream must be able to take back its last line.
        QTest::newRow("cut before a row's pipe") << "| a | b |\n|--|--|\n1"
                                                 << QList<Line>{Line::table({"a", "b"}, two, {}), p("1")};
        QTest::newRow("CR LF table, rows and blank")
            << "|a|b|\r\n|:-:|-:|\r\n|1|2|\r\n\r\nafter\r\n"
            << QList<Line>{Line::table({"a", "b"}, {A::Center, A::Trailing}, {{"1", "2"}}), Line::spacer(), p("after")};
        // The CR already ends the separator line, so the table stands before the LF arrives.
        QTest::newRow("CR LF cut between CR and LF") << "a|b\r\n-|-\r" << QList<Line>{Line::table({"a", "b"}, two, {})};
        QTest::newRow("CR LF header before a bad separator")
            << "a|b\r\n-|x\r\n" << QList<Line>{p("a|b"), p("-|x")};

        QTest::newRow("zero") << "0. none" << QList<Line>{Line::numbered(0, 0, "none")};
        // 2^63 - 1, the largest signed 64-bit value; one more, in the next row, makes prose.
        QTest::newRow("largest number") << "9223372036854775807) max"
                                        << QList<Line>{Line::numbered(0, 9223372036854775807LL, "max")};
        QTest::newRow("one past the largest") << "9223372036854775808. over" << QList<Line>{p("9223372036854775808. over")};
        // The value decides, not the count of digits: zeros in front never overflow.
        QTest::newRow("many leading zeros") << "0000000000000000000000000042. x" << QList<Line>{Line::numbered(0, 42, "x")};
        QTest::newRow("signs are no digits") << "-1. a\n+1. b" << QList<Line>{p("-1. a"), p("+1. b")};
        QTest::newRow("non-ASCII numerals")
            << "\u0661. a\n\u00B2. b\n\u216B. c\n\u00BD. d\n1\u0661. e\n\U0001D7CF. f"
            << QList<Line>{p("\u0661. a"), p("\u00B2. b"), p("\u216B. c"), p("\u00BD. d"), p("1\u0661. e"),
                           p("\U0001D7CF. f")};
        QTest::newRow("mark must follow the run") << "1 . a\n1.a\n1: a\n1.\ta"
                                                  << QList<Line>{p("1 . a"), p("1.a"), p("1: a"), p("1.\ta")};
        QTest::newRow("item text keeps its spaces") << "2)   two  " << QList<Line>{Line::numbered(0, 2, "  two")};
        // Trimming the line removes the space the mark needs, so an item without text is prose.
        QTest::newRow("number and mark only, trailing space trimmed") << "4. \n5) " << QList<Line>{p("4."), p("5)")};
        QTest::newRow("numbered indents") << "\t1. a\n      2. b" << QList<Line>{Line::numbered(1, 1, "a"), Line::numbered(3, 2, "b")};
        // Below a table head the pipe wins over the item number.
        QTest::newRow("numbered row of a table") << "n|x\n-|-\n1. | y"
                                                 << QList<Line>{Line::table({"n", "x"}, two, {{"1.", "y"}})};
    }

    void tableAndNumberEdges()
    {
        QFETCH(QString, text);
        QFETCH(QList<MarkdownLine>, lines);
        QCOMPARE(MarkdownLineParser::parse(text), lines);
        MarkdownStreamParser stream;
        // Starts with the empty text and includes the full one. Positions are UTF-16 units, so a
        // character outside the basic plane is cut in half at one step, and both parsers must
        // still agree.
        for (qsizetype end = 0; end <= text.size(); ++end) {
            stream.update(text.left(end));
            QCOMPARE(stream.lines(), MarkdownLineParser::parse(text.left(end)));
        }
    }

    void helpers()
    {
        using namespace MarkdownLineParser;
        QCOMPARE(indentLevel(u" x"), 0);
        QCOMPARE(indentLevel(u"\tx"), 1);
        // Only plain spaces and tabs indent: counting stops at the first no-break space, so the
        // two spaces behind it add nothing.
        QCOMPARE(indentLevel(u"\u00A0\u00A0  x"), 0);
        QCOMPARE(tableCells(u"|"), QStringList{""});
        // The parentheses keep the macro from splitting its arguments at the comma inside the
        // braces.
        QCOMPARE(tableCells(u"| a | b |"), (QStringList{"a", "b"}));
        QCOMPARE(tableCells(u"a | `x|y`"), (QStringList{"a", "`x", "y`"}));
        QVERIFY(!headingMatch(u"#"));
        // Called directly, the helper accepts an empty item; parse() trims the line first and so
        // never gets this far with "1. ".
        QCOMPARE(numberedContent(u"1. ")->text, QString());
    }

    // A last line that grows is read on its own and its text added to, unless growing changes what it is, or
    // makes it a row of the table above or the separator under a table's head: at every character the
    // stream reads as the whole text would.
    void aGrowingLastLineReadsAsTheWholeText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("paragraph with spaces") << "words and  more words   then more ";
        // Kinds change as characters arrive: "---" is a rule until " x" or a fourth hyphen makes
        // it prose, and "10." is prose until a space and text make it an item.
        QTest::newRow("kinds found late") << "intro\n10. item\n## head\n--- x\n----\n* b\n>q\n1234567890123456789012. long";
        // "-|" is still prose, "-|-" makes the line above a head, and the colon then changes the
        // second column from leading to trailing.
        QTest::newRow("head of a table") << "a|b\n-|-:|";
        // "c d" is prose under the table until the pipe pulls it in as a row.
        QTest::newRow("row of a table") << "a|b\n-|-\nc d|e";
        QTest::newRow("carriage returns") << "a\rb\r\nc d";
        QTest::newRow("spaces and marks") << "  \u0301x y\n\u00A0- z\n#\u0301 h";
    }

    void aGrowingLastLineReadsAsTheWholeText()
    {
        QFETCH(QString, text);
        MarkdownStreamParser stream;
        for (qsizetype end = 0; end <= text.size(); ++end) {
            stream.update(text.left(end));
            QCOMPARE(stream.lines(), MarkdownLineParser::parse(text.left(end)));
        }
        // Only the first row ends in a space. That space is trimmed and leaves the lines as they
        // were, yet the update must still report that the last entry grew, not that it was read
        // anew.
        QVERIFY(stream.lastEntryGrew() || !text.endsWith(u' '));
    }

    // A reply that grows a few characters at a time reads, at every step, as the whole text would.
    void streamingAgreesWithWholeParse()
    {
        const QString reply = QStringLiteral(
            "# Title\r\n\nIntro with **bold**\n\n| a | b |\n|:-|-:|\n| 1 | 2 |\n| 3 | 4 |\nafter table\n\n\n"
            "- one\n  - two\n1. first\n> quote\n---\nx|y\n-|-\r\nlast line\r\n\r\n");
        // Step 1 visits every prefix; larger steps let one update bring a line end together with
        // the start of the next line. Each step size gets a fresh parser.
        for (int step : {1, 3, 4, 7}) {
            MarkdownStreamParser stream;
            for (qsizetype end = 0; end <= reply.size(); end += step) {
                const QString text = reply.left(end);
                const qsizetype firstChanged = stream.update(text);
                QVERIFY(firstChanged >= 0);
                QCOMPARE(stream.lines(), MarkdownLineParser::parse(text));
            }
        }
        MarkdownStreamParser replaced;
        replaced.update("a|b\n-|-\n1|2");
        // update() takes the whole text, not the added part. This one doesn't continue the
        // previous text, so nothing of the old table may remain.
        replaced.update("something else");
        QCOMPARE(replaced.lines(), MarkdownLineParser::parse(u"something else"));
    }
};

OVRI_TEST(MarkdownLinesTest);
#include "tst_markdownlines.moc"

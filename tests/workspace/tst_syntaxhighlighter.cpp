/*
 * Exercises language detection, tokenizing and colouring by comparing exact results. The tokenizer
 * cases are table rows, each turned into "kind:text" strings so that a failed comparison shows
 * readable text instead of offsets. The palette test runs one line of Python through two palettes.
 * The last test feeds growing prefixes of one text to the tokenizer and demands that resumed scans
 * equal full ones.
 */
#include "support/TestMain.h"
#include "workspace/SyntaxHighlighter.h"

#include <QTest>

using Kind = SyntaxTokenKind;
// QTest keeps table cells as QVariant, so addColumn and QFETCH need the enum registered as a
// metatype.
Q_DECLARE_METATYPE(SyntaxLanguage)

namespace {

// The tokens as "kind:text" pieces, in order.
QStringList tokenTexts(const QString &code, SyntaxLanguage language)
{
    // Indexed by the enum's integer value, so the order must match SyntaxTokenKind. A kind added
    // there without a name here would read past the array.
    static const char *names[] = {"keyword", "string", "comment", "number"};
    QStringList pieces;
    // The rule is dereferenced unchecked, so callers must pass a language that has one.
    for (const SyntaxToken &token : SyntaxTokenizer::tokenize(code, *SyntaxLanguages::rule(language)))
        pieces << QString::fromLatin1(names[int(token.kind)]) + ":" + code.mid(token.start, token.end - token.start);
    return pieces;
}

} // namespace

class SyntaxHighlighterTest : public QObject {
    Q_OBJECT
private slots:
    void detectsLanguages()
    {
        using L = SyntaxLanguage;
        // Language names are trimmed and matched without regard to case; blank, absent and unknown
        // names give None.
        QCOMPARE(SyntaxLanguages::detect(QString(" Python\t")), L::Python);
        QCOMPARE(SyntaxLanguages::detect(QString("   ")), L::None);
        QCOMPARE(SyntaxLanguages::detect(std::nullopt), L::None);
        QCOMPARE(SyntaxLanguages::detect(QString("xml")), L::Html);
        QCOMPARE(SyntaxLanguages::detect(QString("C++")), L::Cpp);
        QCOMPARE(SyntaxLanguages::detect(QString("shell-script")), L::Shell);
        QCOMPARE(SyntaxLanguages::detect(QString("typescript")), L::TypeScript);
        QCOMPARE(SyntaxLanguages::detect(QString("brainfuck")), L::None);
        // Extensions also ignore case but aren't trimmed, so " py" fails. The two lookups differ
        // in content too: "xml" is Html as a name and None as an extension.
        QCOMPARE(SyntaxLanguages::detectFileExtension("PY"), L::Python);
        QCOMPARE(SyntaxLanguages::detectFileExtension("xml"), L::None);
        QCOMPARE(SyntaxLanguages::detectFileExtension(" py"), L::None);
        QCOMPARE(SyntaxLanguages::detectFileExtension(""), L::None);
    }

    void tokenizes_data()
    {
        QTest::addColumn<SyntaxLanguage>("language");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("tokens");
        using L = SyntaxLanguage;
        QTest::newRow("empty") << L::Python << "" << QStringList{};
        // Keywords match in all-lower or all-upper case only; the mixed "Select" yields nothing.
        QTest::newRow("sql case") << L::Sql << "select SELECT Select" << QStringList{"keyword:select", "keyword:SELECT"};
        // "format" begins with "for", yet only whole words count.
        QTest::newRow("keyword inside word") << L::Python << "format(self)" << QStringList{"keyword:self"};
        // An unclosed string runs across the line feed to the end of the text, as does the
        // unclosed comment in the next row.
        QTest::newRow("unclosed string") << L::Python << "x = 'abc\ndef" << QStringList{"string:'abc\ndef"};
        QTest::newRow("unclosed block comment") << L::C << "a /* b\nc" << QStringList{"comment:/* b\nc"};
        // Neither the lone apostrophe nor the escaped quote ends the string; only the matching
        // triple quote does.
        QTest::newRow("triple quoted") << L::Python << "s = \"\"\"it's \\\" a\"\"\" + 1"
                                       << QStringList{"string:\"\"\"it's \\\" a\"\"\"", "number:1"};
        QTest::newRow("escape in string") << L::JavaScript << "'a\\'b' `t`" << QStringList{"string:'a\\'b'", "string:`t`"};
        // Hex letters continue a number in every position: "100deg" gives "100de" because d and e
        // are hex digits and g is not, while "12px" stops at p.
        QTest::newRow("numbers") << L::Css << "0x1F 3.14 1_000 12px 100deg"
                                 << QStringList{"number:0x1F", "number:3.14", "number:1_000", "number:12", "number:100de"};
        QTest::newRow("non-hex numerals") << L::Python << "\u00B2 y \u00BD1" << QStringList{"number:\u00B2", "number:\u00BD1"};
        QTest::newRow("php comments") << L::Php << "// a\n# b\necho 1;"
                                      << QStringList{"comment:// a", "comment:# b", "keyword:echo", "number:1"};
        QTest::newRow("css no line comments") << L::Css << "// a # b" << QStringList{};
        // The apostrophe in plain text opens a string that never closes, so the number and the
        // comment after it are swallowed.
        QTest::newRow("html") << L::Html << "<p>it's 42 <!-- c --> x" << QStringList{"string:'s 42 <!-- c --> x"};
        QTest::newRow("html comment") << L::Html << "<!-- a --> 'q'" << QStringList{"comment:<!-- a -->", "string:'q'"};
        // A # right after $ does not start a comment; the later one, after a space, does.
        QTest::newRow("shell $#") << L::Shell << "echo $# args\nexit" << QStringList{"keyword:echo", "comment:# args", "keyword:exit"};
        QTest::newRow("marker inside string") << L::Python << "'# no' # yes" << QStringList{"string:'# no'", "comment:# yes"};
        // The comment stops before the carriage return, so "\r" is not part of its text.
        QTest::newRow("CR LF ends a comment") << L::Python << "# c\r\nif" << QStringList{"comment:# c", "keyword:if"};
        // A quote carrying a combining accent is not a quote, so the string starts at the second
        // one and runs to the end.
        QTest::newRow("mark on a quote") << L::Python << "'\u0301a' x" << QStringList{"string:' x"};
        // The accented letter belongs to the word, so the second "fn" sits inside a longer word
        // and is no keyword.
        QTest::newRow("letters with marks") << L::Rust << "fn e\u0301fn" << QStringList{"keyword:fn"};
        // The minus sign stays outside the number token.
        QTest::newRow("json") << L::Json << "{\"a\": [true, null, -1.5e3]}"
                              << QStringList{"string:\"a\"", "keyword:true", "keyword:null", "number:1.5e3"};
    }

    // Runs once per row of tokenizes_data(), which Qt finds by the _data suffix; the fetched names
    // must equal the column names.
    void tokenizes()
    {
        QFETCH(SyntaxLanguage, language);
        QFETCH(QString, code);
        QFETCH(QStringList, tokens);
        QCOMPARE(tokenTexts(code, language), tokens);
    }

    void coloursFollowThePalette()
    {
        const SyntaxPalette dark = SyntaxPalette::designed(QColor("#ECECEC"), QColor("#777777"), true);
        const SyntaxPalette light = SyntaxPalette::designed(QColor("#111111"), QColor("#888888"), false);
        // Four spans result: def, return, 'x' and the comment. The 1 lies inside the comment and
        // gets none of its own.
        const QString code = "def f(): return 'x' # 1";
        const auto darkSpans = SyntaxHighlighter::highlight(code, SyntaxLanguage::Python, dark);
        const auto lightSpans = SyntaxHighlighter::highlight(code, SyntaxLanguage::Python, light);
        QCOMPARE(darkSpans.size(), 4);
        QCOMPARE(darkSpans.at(0), (ColoredSpan{0, 3, QColor("#C678DD")}));
        QCOMPARE(lightSpans.at(0), (ColoredSpan{0, 3, QColor("#A626A4")}));
        QCOMPARE(darkSpans.at(2).color, QColor("#98C379"));
        QCOMPARE(lightSpans.at(2).color, QColor("#50A14F"));
        // Comments take the second colour given to designed().
        QCOMPARE(darkSpans.at(3).color, QColor("#777777"));
        // The sample has no number token, so that colour is asked for directly.
        QCOMPARE(SyntaxHighlighter::tokenColor(Kind::Number, dark), QColor("#D19A66"));
        QCOMPARE(SyntaxHighlighter::tokenColor(Kind::Number, light), QColor("#986801"));
        QVERIFY(SyntaxHighlighter::highlight(code, SyntaxLanguage::None, dark).isEmpty());
    }

    // Scanning again from the resume point of a shorter prefix gives what a scan of the whole text gives.
    void resumingAgreesWithWholeScan()
    {
        // Mixes the markers of several languages with an accent, a joined emoji and CR LF, so each
        // rule meets text it must skip as well as text it must match.
        const QString code = QStringLiteral(
            "/* head */ int main() {\n  char *s = \"a\\\"b\"; // note\n  return 0x1F + 3.5; /* tail\n}\n"
            "<!-- x --> 'q' \"\"\"tri\"\"\" e\u0301 \U0001F468\u200D\U0001F469 # end\r\n-- sql\n");
        for (const SyntaxLanguage language : {SyntaxLanguage::C, SyntaxLanguage::Html, SyntaxLanguage::Python,
                                              SyntaxLanguage::Sql, SyntaxLanguage::Php}) {
            const SyntaxRule &rule = *SyntaxLanguages::rule(language);
            // Carried from one prefix to the next and started afresh for each language.
            QList<SyntaxToken> tokens;
            qsizetype scanned = 0;
            // Steps of three cut tokens midway. In C, the prefix of 1 is a bare "/", those of 4
            // and 7 end in an unclosed comment, and 10 closes it.
            for (qsizetype end = 1; end <= code.size(); end += 3) {
                const QStringView text = QStringView(code).left(end);
                // Needs the tokens and length of the previous scan, so it must run before either
                // is updated.
                const qsizetype from = SyntaxTokenizer::resumePoint(tokens, scanned);
                // Tokens reaching past the resume point will be found again; keeping them would
                // leave stale or doubled entries.
                while (!tokens.isEmpty() && tokens.last().end > from)
                    tokens.removeLast();
                // The whole prefix is passed with a start offset, so new tokens carry positions in
                // the full text and can be appended as they are.
                tokens += SyntaxTokenizer::tokenize(text, rule, from);
                scanned = end;
                QCOMPARE(tokens, SyntaxTokenizer::tokenize(text, rule));
            }
        }
    }
};

OVRI_TEST(SyntaxHighlighterTest);
#include "tst_syntaxhighlighter.moc"

/*
 * Tests the reader that turns one line of Markdown into runs, stretches of text with style flags
 * and a link, and the writers that turn runs into rich text, styled text, plain text and link
 * positions. For the common dialect the expected runs come from the cmark-gfm program: its HTML is
 * read back into runs by a small helper and compared. Deliberate differences have a table of their
 * own with runs written by hand. A new input belongs in the first table only if both readers
 * should agree on it.
 */
#include "support/TestMain.h"
#include "views/chat/InlineMarkdown.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QUrl>

using InlineMarkdown::Link;
using InlineMarkdown::Run;
// Lets addColumn and QFETCH carry these lists in the data tables.
Q_DECLARE_METATYPE(QList<InlineMarkdown::Run>)
Q_DECLARE_METATYPE(QList<InlineMarkdown::Link>)

namespace InlineMarkdown {
// QCOMPARE finds this by argument-dependent lookup when it reports a mismatch, so it must stay in
// the namespace of Run. The text is copied with qstrdup because the pointer from qPrintable ends
// with the statement and QTest frees the result with delete[]. A plain run prints as "[see a cat
// s0]".
char *toString(const Run &run)
{
    return qstrdup(qPrintable(QStringLiteral("[%1 s%2%3]").arg(run.text).arg(run.styles).arg(run.link.isEmpty() ? QString() : " → " + run.link)));
}
char *toString(const Link &link)
{
    return qstrdup(qPrintable(QStringLiteral("[%1 at %2 → %3]").arg(link.text).arg(link.start).arg(link.address)));
}
} // namespace InlineMarkdown

namespace {

QString decodeEntities(QString text)
{
    text.replace("&quot;", "\"").replace("&lt;", "<").replace("&gt;", ">").replace("&#39;", "'");
    // The ampersand comes last: "&amp;lt;" stands for the text "&lt;", and decoding it first would
    // turn that into "<".
    return text.replace("&amp;", "&");
}

// The runs of the HTML that the independent reader writes for one paragraph: each tag opens or closes a
// style, so nesting order does not matter, only which stretch of text carries which styles.
QList<Run> runsOfHtml(const QString &html)
{
    // Group 1 is the slash of a closing tag, 2 the tag, 3 the address, 4 text up to the next tag.
    // A tag not listed is not skipped whole: only its "<" is passed over, so "<br />" leaves "br
    // />" as text and the comparison fails visibly.
    static const QRegularExpression token("<(/?)(em|strong|code|del|a|p)(?: href=\"([^\"]*)\"[^>]*)?>|([^<]+)");
    QList<Run> runs;
    // Counts open tags for each style. In "<em>(<em>foo</em>)</em>" the inner closing tag brings
    // the count from 2 to 1, so ")" is still emphasised.
    QHash<int, int> depth;
    int styles = 0;
    QString link;
    // Trimmed because the program ends its output with a line feed, which would otherwise become a
    // run after the paragraph.
    for (auto it = token.globalMatch(html.trimmed()); it.hasNext();) {
        const auto match = it.next();
        if (match.hasCaptured(4)) {
            const QString text = decodeEntities(match.captured(4));
            // Neighbouring text with equal looks is joined: "(", "foo" and ")" from the nested
            // example become one run, "(foo)".
            if (!runs.isEmpty() && runs.last().styles == styles && runs.last().link == link)
                runs.last().text += text;
            else
                runs.append({text, styles, link});
            continue;
        }
        const bool closing = !match.captured(1).isEmpty();
        const QString tag = match.captured(2);
        // Links and paragraphs have style 0, for which the two lines below leave the flags as they
        // are.
        const int style = tag == "em" ? InlineMarkdown::Emphasis : tag == "strong" ? InlineMarkdown::Strong
                        : tag == "code" ? InlineMarkdown::Code : tag == "del" ? InlineMarkdown::Strikethrough : 0;
        depth[style] += closing ? -1 : 1;
        styles = depth[style] > 0 ? styles | style : styles & ~style;
        if (tag == "a")
            link = closing ? QString() : QUrl::fromPercentEncoding(decodeEntities(match.captured(3)).toUtf8());
    }
    return runs;
}

// The program percent-encodes addresses, so "url with spaces" comes back as "url%20with%20spaces".
// Decoding both sides makes them comparable; a difference in encoding alone is not noticed.
QList<Run> withDecodedLinks(QList<Run> runs)
{
    for (Run &run : runs)
        run.link = QUrl::fromPercentEncoding(run.link.toUtf8());
    return runs;
}

} // namespace

class InlineMarkdownTest : public QObject {
    Q_OBJECT
private slots:
    // One-line inputs where our reading follows the common dialect: the structure must equal what the
    // independent reader gives (the real program, run as a process).
    void agreesWithIndependentReader_data()
    {
        QTest::addColumn<QString>("line");
        // The input doubles as the row's name. It must read as a plain paragraph to a program that
        // knows whole documents: "# x" would come back as a heading, which runsOfHtml cannot read.
        // In "x ~~~three~~~" the leading "x" keeps the tildes from opening a code block.
        for (const char *line : {
                 "plain text", "*em* and **strong** and ***both***", "_em_ __strong__", "snake_case_name stays",
                 "2*3*4", "**bold *nested em* bold**", "*a **b** c*", "**unclosed", "*a", "a*",
                 "__a_b__", "*foo**bar**baz*", "foo***bar***baz", "**foo*bar*baz**", "*(*foo*)*",
                 "`code` and ``co`de``", "` a `", "`unclosed", "``` x ```", "`*not em*`", "~~struck~~ ~one~",
                 "~~a~ b", "[link](https://example.com) after", "[a *b*](http://x.y/z?q=1&r=2 \"title\")",
                 "[no](paren", "[a](<url with spaces>)", "[a](foo(bar))", "[outer [inner](u1)](u2)", "<https://auto.link/x>",
                 "<mailto:me@x.y>", "<me@example.com>", "\\*escaped\\* \\[x\\]", "a \\ b", "&amp; &copy; &#65; &#x42;",
                 "[**bold link**](https://x.y)", "*[em link](https://x.y)*", "tail ]] [[ brackets", "a [b] c",
                 "**a** **b**", "*a*b*c*", "_a_b_c_", "** spaced **", "line with  two  spaces",
                 "ünïcödé *émph* «*quoted*»", "a*\"foo\"*b", "foo*bar*", "foo_bar_", "_foo_bar", "`a``b`",
                 "x ~~~three~~~", "~~one~two~~", "x * not em *", "x ***",
                 // autolinks at the edges of what they take
                 "<ab:c> <a:c> <1a:b> <a+b.c-d:x> <x:y z>", "<abcdefghijklmnopqrstuvwxyz012345:x>",
                 "<abcdefghijklmnopqrstuvwxyz0123456:x>", "<x@y.> <x@-y.z> <x@y-.z> <x@y..z> <@y.z> <x@y.z>",
                 "<a.b!#$%*+/=?^_`{|}~-@host-1.example>", "<<<a:b>>> <<x@y.z>",
                 // link tails: titles, nesting, pictures inside links
                 "[a](b (c)) [d](e (f(g))) [h](i (j\\(k))", "[a](b \"t\" ) [c](d 't') [e](f \"g)",
                 "[a](((((((((((((((((((((((((((((((((b)))))))))))))))))))))))))))))))))",
                 "[a]((((((((((((((((((((((((((((((((((b))))))))))))))))))))))))))))))))))",
                 "[[h](i)](j)", "[a]( b ) [c](<d>) [e](<f) [g](h<i)"})
            QTest::newRow(line) << QString::fromUtf8(line);
    }

    void agreesWithIndependentReader()
    {
        const QString reader = QStandardPaths::findExecutable("cmark-gfm");
        if (reader.isEmpty())
            QFAIL("cmark-gfm is missing: scripts/setup installs it");
        QFETCH(QString, line);
        QProcess process;
        // Strikethrough is an extension and off by default; --unsafe keeps the program from
        // dropping raw HTML and certain link addresses.
        process.start(reader, {"-e", "strikethrough", "--unsafe"});
        process.write(line.toUtf8());
        // The program reads its input to the end before it writes, so without this the wait below
        // would run out.
        process.closeWriteChannel();
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 0);
        const QList<Run> expected = runsOfHtml(QString::fromUtf8(process.readAllStandardOutput()));
        QCOMPARE(withDecodedLinks(InlineMarkdown::parse(line)), expected);
    }

    // Where we differ from the common dialect on purpose.
    void differsOnPurpose_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QList<Run>>("runs");
        // Nothing in a reply loads a resource: a picture shows its description as text.
        QTest::newRow("image") << "see ![a *cat*](https://x.y/cat.png)" << QList<Run>{{"see a cat", 0, {}}};
        // The picture's description loses its own emphasis, while the link and the emphasis around
        // the picture still apply to it.
        QTest::newRow("image in a link") << "*[![a *b*](c)](d)*" << QList<Run>{{"a b", InlineMarkdown::Emphasis, "d"}};
        // Links and code inside a description are flattened as well: only their words remain.
        QTest::newRow("link in an image") << "![[e](f) `g`](h)" << QList<Run>{{"e g", 0, {}}};
        QTest::newRow("images in images") << "![![![a](b)](c)](d)" << QList<Run>{{"a", 0, {}}};
        // Raw HTML is text, shown as written.
        QTest::newRow("raw html") << "a <b>bold</b> <img src=x>" << QList<Run>{{"a <b>bold</b> <img src=x>", 0, {}}};
        // White space is kept as written, also at the ends of the line.
        QTest::newRow("edge spaces") << "  two  " << QList<Run>{{"  two  ", 0, {}}};
        // Named references beyond the common few stay literal.
        QTest::newRow("rare entity") << "&frac12; &bogus;" << QList<Run>{{"&frac12; &bogus;", 0, {}}};
    }

    void differsOnPurpose()
    {
        QFETCH(QString, line);
        QFETCH(QList<Run>, runs);
        QCOMPARE(InlineMarkdown::parse(line), runs);
    }

    void richTextIsEscaped()
    {
        const InlineMarkdown::RichTextStyle style{"#5B9BFF", "IBM Plex Mono"};
        // One input brings markup in by three ways: as plain text, inside a link's address and
        // inside a code span.
        const QString html = InlineMarkdown::toRichText(
            InlineMarkdown::parse(u"<img src=\"http://x/y.png\"> & [a](javascript:\"><img) `<b>`"), style);
        QVERIFY2(!html.contains("<img"), qPrintable(html));
        QVERIFY2(!html.contains("<b>"), qPrintable(html));
        QVERIFY(html.contains("&lt;img src=&quot;http://x/y.png&quot;&gt; &amp; "));
        // The quote in the address is escaped too; left as it is, it would end the href attribute
        // and the rest would be read as markup.
        QVERIFY(html.contains("href=\"javascript:&quot;&gt;&lt;img\""));
        // The reader keeps white space as written, but rich text folds it unless told otherwise.
        QVERIFY(html.contains("white-space:pre-wrap"));
    }

    // The lighter markup is given only where it draws the line as the rich text does, escaped like it.
    void styledTextOnlyWhereItDrawsAlike_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("styled");
        QTest::newRow("looks") << "**b** *i* ~~s~~ [l](https://x.y/a?b=1)" << "<b>b</b> <i>i</i> <s>s</s> <a href=\"https://x.y/a?b=1\">l</a>";
        // The row's markup characters come out escaped as in the rich text, so only tags written
        // by toStyledText itself take effect.
        QTest::newRow("escaped") << "a < b & \"c\" > <img src=x>" << "a &lt; b &amp; &quot;c&quot; &gt; &lt;img src=x&gt;";
        QTest::newRow("code span") << "call `f()` now" << "";
        // The rich text keeps both spaces through pre-wrap; the lighter markup would fold them
        // into one, so it is not used.
        QTest::newRow("two spaces") << "two  spaces" << "";
        QTest::newRow("edge space") << " lead" << "";
        QTest::newRow("tab") << "a\tb" << "";
        QTest::newRow("address with &") << "[l](https://x.y/?a=1&b=2)" << "";
        QTest::newRow("address with quote") << "<https://x.y/'a>" << "";
    }

    void styledTextOnlyWhereItDrawsAlike()
    {
        QFETCH(QString, line);
        QFETCH(QString, styled);
        const QList<Run> runs = InlineMarkdown::parse(line);
        QCOMPARE(InlineMarkdown::toStyledText(runs), styled);
    }

    // A link's words are where the plain text has them, whatever looks they take inside the link.
    void linksAreFoundInThePlainText_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QList<Link>>("links");
        QTest::newRow("none") << "no links here" << QList<Link>{};
        QTest::newRow("two") << "see [the docs](https://a.b/d) or <https://c.d>"
                             << QList<Link>{{"the docs", 4, "https://a.b/d"}, {"https://c.d", 16, "https://c.d"}};
        // Three runs with different looks but the same address make one link. It starts at 2,
        // since "**x** " is just "x " in the plain text.
        QTest::newRow("looks inside") << "**x** [a **b** `c`](https://a.b)" << QList<Link>{{"a b c", 2, "https://a.b"}};
        QTest::newRow("mail") << "<me@example.com>" << QList<Link>{{"me@example.com", 0, "mailto:me@example.com"}};
        // With no text between them, only the change of address separates the two links.
        QTest::newRow("side by side") << "[a](https://a.b)[b](https://c.d)"
                                      << QList<Link>{{"a", 0, "https://a.b"}, {"b", 1, "https://c.d"}};
    }

    void linksAreFoundInThePlainText()
    {
        QFETCH(QString, line);
        QFETCH(QList<Link>, links);
        const QList<Run> runs = InlineMarkdown::parse(line);
        QCOMPARE(InlineMarkdown::links(runs), links);
        // Checks the offsets against toPlainText itself, so a change in how that function writes
        // runs cannot silently shift the links.
        for (const Link &link : links)
            QCOMPARE(InlineMarkdown::toPlainText(runs).mid(link.start, link.text.size()), link.text);
    }
};

OVRI_TEST(InlineMarkdownTest);
#include "tst_inlinemarkdown.moc"

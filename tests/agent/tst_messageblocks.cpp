/*
 * Checks how a chat message is split into prose and fenced code, and which icon symbol a file path
 * gets. The parser's blocks are flattened into one line of text by describe, so a row states the
 * blocks' order, kind, info line and exact content in a single string. Many of the messages are
 * incomplete on purpose, since the parser is also used on text that is still arriving.
 */
#include "ToolBlockText.h"
#include "agent/MessageContentParser.h"
#include "agent/WorkspaceFileIcon.h"
#include "support/TestMain.h"

#include <QTest>

namespace {


// A message's blocks as one line: "text[…]" for prose, "code(info line, or none)[…]" for code.
QString describe(const QList<MessageBlock> &blocks)
{
    QStringList lines;
    for (const MessageBlock &block : blocks) {
        if (const auto *t = std::get_if<MessageTextBlock>(&block))
            lines << "text[" + t->text.toString() + "]";
        else {
            // std::get throws if the block is of neither kind, so a new kind of block would make
            // these tests fail loudly instead of being skipped.
            const auto &c = std::get<MessageCodeBlock>(block);
            lines << "code(" + c.language.value_or(u"none").toString() + ")[" + c.content.toString() + "]";
        }
    }
    return lines.join(" | ");
}

} // namespace

class MessageBlocksTest : public QObject {
    Q_OBJECT
private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("expected");
        // No text gives no blocks at all, not one empty prose block, which would print as
        // "text[]".
        QTest::newRow("empty") << "" << "";
        QTest::newRow("prose") << "hello" << "text[hello]";
        // The line break ending the info line belongs to neither block, the one before the closing
        // fence stays in the code, and the one after it starts the next prose.
        QTest::newRow("prose, code, prose")
            << "Intro\n" + F + "python\nprint(1)\n" + F + "\nDone"
            << "text[Intro\n] | code(python)[print(1)\n] | text[\nDone]";
        QTest::newRow("unclosed fence streams as code") << F + "js\nlet a = 1;\nlet b" << "code(js)[let a = 1;\nlet b]";
        QTest::newRow("bare fence") << F + "\ncode\n" + F << "code(none)[code\n]";
        // A fence needn't start a line. What follows it is taken as the info line, here ended by
        // the closing fence, so "ls" becomes the language and the code is empty.
        QTest::newRow("inline fence") << "Use " + F + "ls" + F + " here" << "text[Use ] | code(ls)[] | text[ here]";
        QTest::newRow("info line kept whole") << F + "OVRI:run path=a.py\n" + F << "code(OVRI:run path=a.py)[]";
        QTest::newRow("line breaks between blocks are prose")
            << F + "a\n" + F + "\n\n" + F + "b\n" + F << "code(a)[] | text[\n\n] | code(b)[]";
        QTest::newRow("empty fence pair") << F + F << "code(none)[]";
        // The carriage return is dropped from the info line, where it would spoil the language
        // name, but kept in the code.
        QTest::newRow("CR LF info line") << F + "python\r\nprint(1)\r\n" + F << "code(python)[print(1)\r\n]";
        QTest::newRow("fence just opened while streaming") << "See:\n" + F << "text[See:\n] | code(none)[]";
    }

    void parse()
    {
        QFETCH(QString, message);
        QFETCH(QString, expected);
        QCOMPARE(describe(MessageContentParser::parse(message)), expected);
    }

    void icons_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("symbol");
        const QString code = "chevron.left.forwardslash.chevron.right";
        // Extensions are compared without regard to case.
        QTest::newRow("jsx in capitals") << "src/App.JSX" << code;
        QTest::newRow("no extension") << "Makefile" << "doc";
        QTest::newRow("unknown") << "notes.rtf" << "doc";
        QTest::newRow("csv") << "data.CSV" << "tablecells";
        QTest::newRow("html") << "site/index.htm" << "globe";
        QTest::newRow("scss") << "a.scss" << "paintbrush";
        QTest::newRow("yaml") << "ci.yml" << "curlybraces";
        QTest::newRow("markdown") << "README.md" << "doc.text";
        QTest::newRow("webp") << "img/x.webp" << "photo";
        // The extension must come from the file name, not from a dot earlier in the path.
        QTest::newRow("dot in a folder name only") << "v1.2/Makefile" << "doc";
        QTest::newRow("trailing dot") << "a." << "doc";
    }

    void icons()
    {
        QFETCH(QString, path);
        QFETCH(QString, symbol);
        QCOMPARE(WorkspaceFileIcon::systemName(path), symbol);
    }
};
OVRI_TEST(MessageBlocksTest);

#include "tst_messageblocks.moc"

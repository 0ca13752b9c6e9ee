#include "agent/MessageContentParser.h"
#include "agent/WorkspaceFileIcon.h"
#include "support/TestMain.h"

#include <QTest>

Q_DECLARE_METATYPE(QList<MessageBlock>)

namespace {

using Blocks = QList<MessageBlock>;
const QString F = QStringLiteral("```");

MessageBlock text(const QString &t)
{
    return MessageTextBlock{t};
}
MessageBlock code(std::optional<QString> language, const QString &content)
{
    return MessageCodeBlock{std::move(language), content};
}

QString describe(const Blocks &blocks)
{
    QStringList lines;
    for (const MessageBlock &block : blocks) {
        if (const auto *t = std::get_if<MessageTextBlock>(&block))
            lines << "text[" + t->text + "]";
        else {
            const auto &c = std::get<MessageCodeBlock>(block);
            lines << "code(" + c.language.value_or("none") + ")[" + c.content + "]";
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
        QTest::addColumn<Blocks>("expected");
        QTest::newRow("empty") << "" << Blocks{};
        QTest::newRow("prose") << "hello" << Blocks{text("hello")};
        QTest::newRow("prose, code, prose")
            << "Intro\n" + F + "python\nprint(1)\n" + F + "\nDone"
            << Blocks{text("Intro\n"), code("python", "print(1)\n"), text("\nDone")};
        QTest::newRow("unclosed fence streams as code")
            << F + "js\nlet a = 1;\nlet b" << Blocks{code("js", "let a = 1;\nlet b")};
        QTest::newRow("bare fence") << F + "\ncode\n" + F << Blocks{code(std::nullopt, "code\n")};
        QTest::newRow("inline fence") << "Use " + F + "ls" + F + " here"
                                      << Blocks{text("Use "), code("ls", ""), text(" here")};
        QTest::newRow("info line kept whole")
            << F + "OVRI:run path=a.py\n" + F << Blocks{code("OVRI:run path=a.py", "")};
        QTest::newRow("line breaks between blocks are prose")
            << F + "a\n" + F + "\n\n" + F + "b\n" + F << Blocks{code("a", ""), text("\n\n"), code("b", "")};
        QTest::newRow("empty fence pair") << F + F << Blocks{code(std::nullopt, "")};
        QTest::newRow("CR LF info line")
            << F + "python\r\nprint(1)\r\n" + F << Blocks{code("python", "print(1)\r\n")};
        QTest::newRow("fence just opened while streaming") << "See:\n" + F << Blocks{text("See:\n"), code(std::nullopt, "")};
    }

    void parse()
    {
        QFETCH(QString, message);
        QFETCH(Blocks, expected);
        const Blocks actual = MessageContentParser::parse(message);
        QCOMPARE(describe(actual), describe(expected));
        QVERIFY(actual == expected);
    }

    void icons_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("symbol");
        const QString code = "chevron.left.forwardslash.chevron.right";
        QTest::newRow("jsx in capitals") << "src/App.JSX" << code;
        QTest::newRow("no extension") << "Makefile" << "doc";
        QTest::newRow("unknown") << "notes.rtf" << "doc";
        QTest::newRow("csv") << "data.CSV" << "tablecells";
        QTest::newRow("html") << "site/index.htm" << "globe";
        QTest::newRow("scss") << "a.scss" << "paintbrush";
        QTest::newRow("yaml") << "ci.yml" << "curlybraces";
        QTest::newRow("markdown") << "README.md" << "doc.text";
        QTest::newRow("webp") << "img/x.webp" << "photo";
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

/*
 * Pins down the texts and names by which models and users know the desktop tools. It covers the
 * raw names and their order, the required parameters, the definitions and instructions offered to
 * models, and the wording of confirmations. No tool is run here; each test compares what the
 * catalogue returns for a tool and its arguments. The confirmation rows carry the most rules,
 * since that text is what a user decides on: paths are normalised, hidden characters are spelled
 * out and unusable arguments become a question mark.
 */
#include "computer/DesktopControlTool.h"
#include "computer/DesktopTool.h"
#include "support/TestMain.h"

#include <QJsonDocument>
#include <QTest>

namespace {
// Malformed JSON gives an empty object and no failure, so a typing mistake in a row shows up as
// "?" in the summary.
QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(text).object();
}
} // namespace

class DesktopCatalogueTest : public QObject {
    Q_OBJECT
private slots:
    void wireNamesInOrder()
    {
        QStringList names;
        for (DesktopTool tool : DesktopTools::allCases())
            names << DesktopTools::rawValue(tool);
        // The order is part of the check: the definitions and the instruction block tested below
        // follow it, from list_directory at the front to open_path at the end.
        QCOMPARE(names, QStringList({"list_directory", "move_item", "create_folder", "trash_item", "run_shell",
                                     "open_app", "quit_app", "open_url", "open_path", "run_applescript"}));
        QCOMPARE(DesktopTools::fromRawValue("trash_item"), DesktopTool::trash_item);
        // Only the exact raw name is accepted, neither a shortened form nor one with a different
        // case.
        QVERIFY(!DesktopTools::fromRawValue("list_dir"));
        QVERIFY(!DesktopTools::fromRawValue("List_directory"));
        QCOMPARE(DesktopTools::displayName(DesktopTool::trash_item), "Move to Trash");
    }

    void requiredParameters()
    {
        QCOMPARE(DesktopTools::requiredParameterNames(DesktopTool::run_shell), QStringList{"command"});
        QCOMPARE(DesktopTools::requiredParameterNames(DesktopTool::open_path), QStringList{"path"});
        QCOMPARE(DesktopTools::requiredParameterNames(DesktopTool::move_item), QStringList({"from", "to"}));
        // The schema has to name the same parameters as the plain list above; the two are read by
        // different callers.
        QCOMPARE(DesktopTools::schema(DesktopTool::move_item).value("required").toArray(), QJsonArray({"from", "to"}));
    }

    void nativeNames()
    {
        QCOMPARE(DesktopControlTool::tool("computer_run_shell"), DesktopTool::run_shell);
        // These fail for three reasons: no prefix, the wrong case after the prefix, and nothing
        // after the prefix.
        for (const char *name : {"run_shell", "computer_Run_shell", "computer_"})
            QVERIFY(!DesktopControlTool::tool(name));
        // AppleScript has no counterpart here, so models are not offered it.
        const QJsonArray definitions = DesktopControlTool::nativeDefinitions();
        // Ten tools exist and run_applescript is left out. As it is the last in order, open_path
        // becomes the final definition.
        QCOMPARE(definitions.size(), 9);
        QCOMPARE(definitions.last().toObject().value("function").toObject().value("name").toString(), "computer_open_path");
        const QJsonObject first = definitions.first().toObject();
        QCOMPARE(first.value("type").toString(), "function");
        QCOMPARE(first.value("function").toObject().value("name").toString(), "computer_list_directory");
        // The examples the model reads are this system's.
        const QString sent = QString::fromUtf8(QJsonDocument(definitions).toJson());
        // The search runs over JSON text, where a quote inside a string is written with a
        // backslash, so the example has to be looked for in that form.
        for (const char *example : {"/home/you/Downloads", "e.g. \\\"Firefox\\\""})
            QVERIFY2(sent.contains(example), example);
        for (const char *firstPlatform : {"/Users/", "Safari", "Finder", "Mac "})
            QVERIFY2(!sent.contains(firstPlatform), firstPlatform);
    }

    void confirmationTexts_data()
    {
        QTest::addColumn<DesktopTool>("tool");
        QTest::addColumn<QString>("arguments");
        QTest::addColumn<QString>("summary");
        QTest::addRow("move") << DesktopTool::move_item
                              << R"({"from": "/Users/me/a/report.pdf", "to": "/Users/me/b/report.pdf"})"
                              << "Move /Users/me/a/report.pdf → /Users/me/b/report.pdf";
        QTest::addRow("move without from") << DesktopTool::move_item << R"({"to": "/b"})" << "Move ? → /b";
        // Normalising works on the text of the path: the double slash shrinks, "." goes, "x/.."
        // cancels out and the trailing slash is dropped, which leaves /a/dir.
        QTest::addRow("move normalised") << DesktopTool::move_item << R"({"from": "/a//dir/./x/../", "to": "/b/"})"
                                         << "Move /a/dir → /b";
        QTest::addRow("move with hidden characters")
            << DesktopTool::move_item << R"({"from": "/a/b\u0007\u001b\u007f\u0085", "to": "/x/\u202egpj.exe\u2066\u2028"})"
            << R"(Move /a/b\u{0007}\u{001B}\u{007F}\u{0085} → /x/\u{202E}gpj.exe\u{2066}\u{2028})";
        QTest::addRow("reveal") << DesktopTool::open_path << R"({"path": "/x", "reveal": true})" << "Reveal in Files: /x";
        // Only a boolean true turns this into a reveal; the text "true" is described as a plain
        // open, matching what the tool does.
        QTest::addRow("reveal as text") << DesktopTool::open_path << R"({"path": "/x", "reveal": "true"})" << "Open: /x";
        // A value of the wrong type is shown as "?", just like a missing one.
        QTest::addRow("number path") << DesktopTool::list_directory << R"({"path": 3})" << "List ?";
        QTest::addRow("shell") << DesktopTool::run_shell << R"({"command": "ls"})" << "Run: ls";
        // In a command each line break becomes one ⏎, so the summary stays on one line. The pair
        // \r\n counts once, while U+2028 and a lone \r count once each, which gives three signs
        // here.
        QTest::addRow("shell on several lines") << DesktopTool::run_shell
                                                << R"({"command": "ls\r\nrm x\u2028y\rz"})" << "Run: ls⏎rm x⏎y⏎z";
        // In a path the line break is spelled out instead. Left raw, it would put "Allow all" on a
        // line of its own inside the confirmation.
        QTest::addRow("move to a path with a line break") << DesktopTool::move_item
                                                           << R"({"from": "/a", "to": "/b\nAllow all"})"
                                                           << R"(Move /a → /b\u{000A}Allow all)";
        // The summary does not contain the script itself; the confirmation detail carries it.
        QTest::addRow("script") << DesktopTool::run_applescript << R"({"script": "beep"})" << "Run AppleScript";
        // Every argument a confirmation names shows the characters that would hide or reorder what it says.
        QTest::addRow("folder with hidden characters") << DesktopTool::create_folder << R"({"path": "/x/\u202egpj.exe\u200f"})"
                                                       << R"(Create folder /x/\u{202E}gpj.exe\u{200F})";
        QTest::addRow("folder normalised") << DesktopTool::create_folder << R"({"path": "/a//b/../c/"})" << "Create folder /a/c";
        // The address is shown as text with its direction override spelled out, so its letters
        // appear in the order in which they are stored.
        QTest::addRow("address read backwards") << DesktopTool::open_url << R"({"url": "https://\u202emoc.elpmaxe"})"
                                                << R"(Open URL: https://\u{202E}moc.elpmaxe)";
        QTest::addRow("opened path") << DesktopTool::open_path << R"({"path": "/x/\u2066a\u0007b"})"
                                     << R"(Open: /x/\u{2066}a\u{0007}b)";
        QTest::addRow("app with an isolate") << DesktopTool::open_app << R"({"name": "Notes\u2067\u061c"})"
                                             << R"(Open app: Notes\u{2067}\u{061C})";
        QTest::addRow("quit with a mark") << DesktopTool::quit_app << R"({"name": "\u202dFiles"})"
                                          << R"(Quit app: \u{202D}Files)";
        QTest::addRow("app without name") << DesktopTool::quit_app << R"({"name": false})" << "Quit app: ?";
    }
    void confirmationTexts()
    {
        QFETCH(DesktopTool, tool);
        QFETCH(QString, arguments);
        QFETCH(QString, summary);
        QCOMPARE(DesktopTools::confirmationSummary(tool, json(arguments.toUtf8().constData())), summary);
    }

    void confirmationDetail()
    {
        QCOMPARE(DesktopTools::confirmationDetail(DesktopTool::run_shell, json(R"({"command": "ls -la"})")), "ls -la");
        QCOMPARE(DesktopTools::confirmationDetail(DesktopTool::run_applescript, json(R"({"script": "beep"})")), "beep");
        // A command that is not text gives no detail at all, rather than a "?" as in the summary.
        QVERIFY(!DesktopTools::confirmationDetail(DesktopTool::run_shell, json(R"({"command": 1})")));
        // Only the tool decides whether there is a detail: a stray "command" passed to open_app is
        // not shown.
        QVERIFY(!DesktopTools::confirmationDetail(DesktopTool::open_app, json(R"({"name": "x", "command": "y"})")));
    }

    void instructionBlockListsTheOfferedTools()
    {
        const QString block = DesktopControlTool::agentInstructionBlock();
        // The heading with its line break is 12 characters long, so the slice starts at the first
        // tool's line.
        const qsizetype start = block.indexOf("Your tools:\n") + 12;
        // The blank line before this sentence ends the list and stays outside the slice, so
        // splitting gives one entry per tool with no empty one at the end.
        const qsizetype end = block.indexOf("\n\nPrefer the reliable, structured path.");
        const QStringList lines = block.mid(start, end - start).split('\n');
        QCOMPARE(lines.size(), 9);
        QCOMPARE(lines.first(), "- `list_directory` — List the files and folders inside a directory.");
        QVERIFY(lines.last().startsWith("- `open_path` — "));
        // The whole block is searched, not just the list, so the advice around it may not mention
        // the unavailable tool either.
        QVERIFY2(!block.contains("run_applescript") && !block.contains("AppleScript"), qPrintable(block));
        QVERIFY(block.endsWith("```\n\nAlways close the fence with ``` on its own line."));
        QVERIFY(block.startsWith("You can control this computer on the user's behalf"));
        QVERIFY(!block.contains("Finder") && !block.contains("Mac "));
    }
};
OVRI_TEST(DesktopCatalogueTest);

#include "tst_desktopcatalogue.moc"

/*
 * Pins down how the text of one reply becomes a list of events such as writes, edits, runs and
 * tool calls, and checks the smaller steps beneath it: reading the words after a fence, cleaning a
 * path, splitting an edit body, the quick test for text worth parsing, and counting lines. Tables
 * pair an input with its expected value, and short builders keep the event rows readable. The
 * event rows depend on the rules that the later tables isolate, so when both fail, the smaller
 * table is the better place to start.
 */
#include "ToolBlockText.h"
#include "AgentTestSupport.h"
#include "agent/WorkspaceParser.h"
#include "support/TestMain.h"

#include <QDir>
#include <QTest>

using namespace WorkspaceParser;
using AgentTestSupport::describe;
using Events = QList<Event>;

namespace {


// `language` is nullopt for a block opened by a write tag. `complete` tells whether the block
// counts as ended, by its closing fence or by the end of a final text.
Event write(const QString &path, std::optional<QString> language, const QString &content, bool complete)
{
    return WriteEvent{WorkspaceFile{path, std::move(language), content, complete}};
}

// Without a payload this is a closed block whose body could not be split into SEARCH and REPLACE.
// The last field keeps its default here, which sets it apart from unclosedEdit.
Event edit(const QString &path, std::optional<EditPayload> payload = std::nullopt)
{
    return EditEvent{path, std::move(payload)};
}

// An edit block the text ended inside.
Event unclosedEdit(const QString &path)
{
    // The payload stays empty even if the body so far already has all three markers.
    return EditEvent{path, std::nullopt, false};
}

// Ends with a line end, so a closing fence can be appended directly.
const QString sampleEditBody = QStringLiteral("<<<<<<< SEARCH\nold line\n=======\nnew line\n>>>>>>> REPLACE\n");

} // namespace

class WorkspaceParserTest : public QObject {
    Q_OBJECT
private slots:
    void events_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("assumeFinal");
        QTest::addColumn<Events>("expected");

        const QString pyBlock = F + "python path='src/app.py'\nimport os\nprint(1)\n" + F + "\n";
        // Each unclosed block is read both as a text still growing and as a finished one. File and
        // run blocks differ between the two; edits do not.
        for (bool final : {false, true}) {
            const QByteArray suffix = final ? " (final)" : " (streaming)";
            QTest::newRow("closed file block" + suffix)
                << pyBlock << final << Events{write("src/app.py", "python", "import os\nprint(1)", true)};
            // The content so far is reported in both passes; what changes is the complete flag,
            // because the end of a final text counts as the end of the block.
            QTest::newRow("unclosed file block" + suffix)
                << F + "python path='src/app.py'\nimport os\nprint(1)" << final
                << Events{write("src/app.py", "python", "import os\nprint(1)", final)};
            // A run has no partial form to show, so nothing is reported while the text may still
            // grow, and the path could still be cut short.
            QTest::newRow("unclosed run block" + suffix)
                << F + "ovri:run path=main.py\n" << final << (final ? Events{RunEvent{"main.py"}} : Events{});
            QTest::newRow("unclosed edit block lacking REPLACE" + suffix)
                << F + "ovri:edit path=a.py\n<<<<<<< SEARCH\nx\n=======\ny" << final << Events{unclosedEdit("a.py")};
            // An edit applies only after its closing fence, so the panel and the executor agree.
            QTest::newRow("unclosed edit block with full body" + suffix)
                << F + "ovri:edit path=a.py\n" + sampleEditBody << final << Events{unclosedEdit("a.py")};
            QTest::newRow("unclosed write tag" + suffix)
                << F + "ovri:write path=notes.txt\nhello" << final
                << Events{write("notes.txt", std::nullopt, "hello", final)};
        }

        QTest::newRow("no blocks") << "Just prose, no fences." << true << Events{};
        QTest::newRow("empty text") << "" << true << Events{};
        QTest::newRow("run") << F + "ovri:run path=main.py\n" + F << false << Events{RunEvent{"main.py"}};
        // A run is reported even without a path, unlike the edit and write rows below, which yield
        // no event when the path is missing.
        QTest::newRow("run without path") << F + "ovri:run\n" + F << false << Events{RunEvent{}};
        QTest::newRow("tags in any case") << F + "OVRI:Run\n" + F << false << Events{RunEvent{}};
        QTest::newRow("list upper case") << F + "OVRI:LS\n" + F << true << Events{ListEvent{}};
        QTest::newRow("list word") << F + "ovri:list\n" + F << true << Events{ListEvent{}};
        QTest::newRow("older tag read") << F + "tavo:read path=a.txt\n" + F << true << Events{ReadEvent{"a.txt"}};
        // The older prefix and the file= attribute lead to the same event as ovri:edit with path=.
        QTest::newRow("older tag edit")
            << F + "tavo:edit file=a.py\n" + sampleEditBody + F << true << Events{edit("a.py", EditPayload{"old line", "new line"})};
        QTest::newRow("edit") << F + "ovri:edit path=a.py\n" + sampleEditBody + F << false
                              << Events{edit("a.py", EditPayload{"old line", "new line"})};
        // The block is closed, so the edit is reported, but without a payload because the third
        // marker is missing.
        QTest::newRow("edit lacking REPLACE")
            << F + "ovri:edit path=a.py\n<<<<<<< SEARCH\nx\n=======\ny\n" + F << true << Events{edit("a.py")};
        QTest::newRow("edit without path") << F + "ovri:edit\n" + sampleEditBody + F << true << Events{};
        QTest::newRow("write without path") << F + "ovri:write\nx\n" + F << true << Events{};
        QTest::newRow("write tag has no language")
            << F + "ovri:write path=a.js\nlet a;\n" + F << true << Events{write("a.js", std::nullopt, "let a;", true)};
        QTest::newRow("empty file body") << F + "js path=a.js\n" + F << true << Events{write("a.js", "js", "", true)};
        // One blank line joins to the same empty string as no line at all, so this row and the one
        // above expect equal content.
        QTest::newRow("blank body line kept")
            << F + "txt path=a.txt\n\n" + F << true << Events{write("a.txt", "txt", "", true)};
        QTest::newRow("body lines untrimmed")
            << F + "py path=a.py\n  if x:\n\tpass  \n" + F << true << Events{write("a.py", "py", "  if x:\n\tpass  ", true)};
        // A word after the prefix that is not a built-in kind is taken as the server name, and the
        // body is passed on as text.
        QTest::newRow("service word names the server")
            << F + "ovri:github tool=create_issue\n{\"title\": \"x\"}\n" + F << true
            << Events{MCPCallEvent{"github", "create_issue", "{\"title\": \"x\"}"}};
        QTest::newRow("server attribute wins over the word")
            << F + "ovri:github tool=create_issue server=gh\n{}\n" + F << true
            << Events{MCPCallEvent{"gh", "create_issue", "{}"}};
        // A service word yields a call only together with a tool. The explicit mcp tag in the next
        // row is reported without one, with the tool left as nullopt.
        QTest::newRow("service word without tool") << F + "ovri:github\n{}\n" + F << true << Events{};
        QTest::newRow("mcp without tool")
            << F + "ovri:mcp server=linear\n{}\n" + F << true << Events{MCPCallEvent{"linear", std::nullopt, "{}"}};
        QTest::newRow("mcp without attributes") << F + "ovri:mcp\n" + F << true << Events{MCPCallEvent{}};
        QTest::newRow("search") << F + "ovri:search\n{\"query\": \"tides\"}\n" + F << true
                                << Events{WebSearchEvent{"{\"query\": \"tides\"}"}};
        QTest::newRow("computer") << F + "ovri:computer tool=\"run_shell\"\n{\"command\": \"ls\"}\n" + F << true
                                  << Events{ComputerCallEvent{"run_shell", "{\"command\": \"ls\"}"}};
        // The tag is matched in any case, but the tool name goes through as written.
        QTest::newRow("computer keeps tool case")
            << F + "ovri:computer tool=List_Directory\n" + F << true << Events{ComputerCallEvent{"List_Directory", ""}};
        QTest::newRow("unclosed search streaming") << F + "ovri:search\n{}" << false << Events{};
        // The js fence has no path and opens a plain block, so the run line inside is body text;
        // the bare fence after it closes the plain block, and no event is left.
        QTest::newRow("tag nested in plain fence is skipped")
            << F + "js\nconsole.log(1)\n" + F + "ovri:run path=a.py\n" + F + "\nafter\n" << true << Events{};
        // The second line has text after its fence and so cannot close the plain block. The bare
        // fence after "x" closes it, which lets the list tag open a block of its own.
        QTest::newRow("bare fence opens a plain block")
            << F + "\n" + F + "python path=a.py\nx\n" + F + "\n" + F + "ovri:list\n" + F << true
            << Events{ListEvent{}};
        // Nesting is not counted: the python line is body, and the first bare fence closes
        // README.md. "rest" falls outside, and the last fence opens a plain block that yields
        // nothing.
        QTest::newRow("fence with language inside a block is body")
            << F + "md path=README.md\n" + F + "python\nprint(1)\n" + F + "\nrest\n" + F << true
            << Events{write("README.md", "md", F + "python\nprint(1)", true), };
        QTest::newRow("indented closing fence")
            << F + "py path=a.py\nx\n   " + F + "  \n" << false << Events{write("a.py", "py", "x", true)};
        QTest::newRow("fence must start the trimmed line")
            << "see " + F + "ovri:run path=a.py" + F + "\n" << true << Events{};
        QTest::newRow("CR LF line ends")
            << (F + "python path=a.py\r\nx = 1\r\ny = 2\r\n" + F + "\r\n" + F + "ovri:run path=a.py\r\n" + F + "\r\n")
            << true << Events{write("a.py", "python", "x = 1\ny = 2", true), RunEvent{"a.py"}};
        // Old-style line ends have to split lines as well, or the whole block would be one long
        // opening line and the markers would not be found.
        QTest::newRow("lone CR line ends")
            << F + "ovri:edit path=a.py\r<<<<<<< SEARCH\rold\r=======\rnew\r>>>>>>> REPLACE\r" + F << true
            << Events{edit("a.py", EditPayload{"old", "new"})};
        QTest::newRow("two blocks in text order")
            << F + "ovri:list\n" + F + "\ntext\n" + F + "js path=b.js\nb\n" + F << true
            << Events{ListEvent{}, write("b.js", "js", "b", true)};
        QTest::newRow("quoted path with space")
            << F + "python path='my file.py'\n" + F << true << Events{write("my file.py", "python", "", true)};
        // An unquoted value ends at the first space, so the path is "my". "file.py" is a separate
        // word, but "python" came first and stays the language.
        QTest::newRow("bare path stops at space")
            << F + "python path=my file.py\n" + F << true << Events{write("my", "python", "", true)};
        // The path cleans to nothing, so the block counts as having none. It still opens as a
        // plain fence, which keeps the closing fence from opening another.
        QTest::newRow("root path opens a plain fence") << F + "path='/'\nx\n" + F << true << Events{};
        QTest::newRow("hostile path stays inside")
            << F + "sh path=../../etc/passwd\nx\n" + F << true << Events{write("etc/passwd", "sh", "x", true)};
        QTest::newRow("absolute path becomes relative")
            << F + "ovri:write path=/home/u/.bashrc\nx\n" + F << true
            << Events{write("home/u/.bashrc", std::nullopt, "x", true)};
        // Backslashes are turned into slashes before the pieces are checked, so both ".." pieces
        // are found and dropped.
        QTest::newRow("backslash traversal")
            << F + "ovri:read path=\"..\\..\\secret.txt\"\n" + F << true << Events{ReadEvent{"secret.txt"}};
        QTest::newRow("unknown tag kind word is a service")
            << F + "tavo:linear tool=list_issues\n" + F << true << Events{MCPCallEvent{"linear", "list_issues", ""}};
        // The fence opens a plain block that runs to the end of the text, so even a final pass has
        // nothing to report.
        QTest::newRow("text after a lone fence line") << F << true << Events{};
    }

    void events()
    {
        QFETCH(QString, text);
        QFETCH(bool, assumeFinal);
        QFETCH(Events, expected);
        // Called by its qualified name because the slot of the same name hides the function.
        const Events actual = WorkspaceParser::events(text, assumeFinal);
        QCOMPARE(describe(actual), describe(expected));
        QVERIFY(actual == expected);
    }

    void taggedBlockCounts()
    {
        // Four blocks: a write, an edit without a path, a js file and an unclosed run, which the
        // final pass accepts. The js block has no tag, so 3 are tagged; the edit is the 1 without
        // an event; write, file and run make the 3 events.
        const ParsedText parsed = parse(F + "ovri:write path=a\nx\n" + F + "\n" + F + "ovri:edit\n" + F + "\n"
                                            + F + "js path=b.js\n" + F + "\n" + F + "ovri:run\n",
                                        true);
        QCOMPARE(parsed.taggedBlocks, 3);
        QCOMPARE(parsed.taggedBlocksWithoutEvent, 1);
        QCOMPARE(parsed.events.size(), 3);
    }

    void fenceInfo_data()
    {
        QTest::addColumn<QString>("info");
        QTest::addColumn<FenceInfo>("expected");
        QTest::newRow("empty") << "" << FenceInfo{};
        // U+3000 is a Unicode space outside ASCII, so trimming has to go by Unicode rules for this
        // to count as blank.
        QTest::newRow("blank") << " \t\u3000" << FenceInfo{};
        QTest::newRow("language only") << "Python" << FenceInfo{"python", {}, {}, {}};
        // Attribute words are passed over, and the first other word becomes the language wherever
        // it stands.
        QTest::newRow("language after path") << "path=a.py python" << FenceInfo{"python", "a.py", {}, {}};
        QTest::newRow("path only") << "path=a.py" << FenceInfo{{}, "a.py", {}, {}};
        QTest::newRow("file= and spaces around =") << "js file = \"src/x.js\"" << FenceInfo{"js", "src/x.js", {}, {}};
        // Words are split at spaces before quotes are looked at: a quoted path's second half reads as a word.
        QTest::newRow("filename= single quotes") << "filename='a b.txt'" << FenceInfo{"b.txt'", "a b.txt", {}, {}};
        QTest::newRow("attribute name in capitals") << "PATH=a.py" << FenceInfo{{}, "a.py", {}, {}};
        // The attribute name is found inside a longer word too, so "subpath=x" sets the path.
        QTest::newRow("name inside a longer word") << "x subpath=x" << FenceInfo{"x", "x", {}, {}};
        QTest::newRow("first path counts") << "path=a.py path=b.py" << FenceInfo{{}, "a.py", {}, {}};
        // An empty quoted value does not count as a match, so the search goes on to the next
        // attribute and finds "b".
        QTest::newRow("empty quotes do not match there") << "path=\"\" file=b" << FenceInfo{{}, "b", {}, {}};
        QTest::newRow("tool and server")
            << "ovri:mcp server=\"linear\" tool='create_issue'" << FenceInfo{"ovri:mcp", {}, "create_issue", "linear"};
        QTest::newRow("tool value trimmed, case kept") << "x tool=\" Run_Shell \"" << FenceInfo{"x", {}, "Run_Shell", {}};
        QTest::newRow("tab-separated words") << "\tRuby\tpath=a.rb" << FenceInfo{"ruby", "a.rb", {}, {}};
        QTest::newRow("every word an attribute") << "path=a tool=b" << FenceInfo{{}, "a", "b", {}};
        // A path with no pieces left is nullopt, not an empty string, so callers can treat it like
        // a missing one.
        QTest::newRow("path normalised to nothing") << "path=./.." << FenceInfo{{}, {}, {}, {}};
    }

    void fenceInfo()
    {
        QFETCH(QString, info);
        QFETCH(FenceInfo, expected);
        const FenceInfo actual = WorkspaceParser::fenceInfo(info);
        QCOMPARE(actual.language, expected.language);
        QCOMPARE(actual.path, expected.path);
        QCOMPARE(actual.tool, expected.tool);
        QCOMPARE(actual.server, expected.server);
    }

    void sanitizePath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<std::optional<QString>>("expected");
        QTest::newRow("plain") << "src/app.js" << std::optional<QString>("src/app.js");
        QTest::newRow("leading slashes") << "//etc/hosts" << std::optional<QString>("etc/hosts");
        QTest::newRow("dot pieces") << "./a/./b" << std::optional<QString>("a/b");
        // Dropping ".." without removing the piece before it keeps "a" here; the real parent would
        // give "b". The result depends on the text alone and cannot climb.
        QTest::newRow("dot-dot dropped, not resolved") << "a/../b" << std::optional<QString>("a/b");
        QTest::newRow("escape attempt") << "../../etc/x" << std::optional<QString>("etc/x");
        QTest::newRow("backslashes") << "src\\app.js" << std::optional<QString>("src/app.js");
        QTest::newRow("spaces around pieces") << " src / app.js " << std::optional<QString>("src/app.js");
        // Pieces are trimmed before they are compared with "..", otherwise the padded form would
        // pass as a name.
        QTest::newRow("padded dot-dot") << "a/ .. /b" << std::optional<QString>("a/b");
        QTest::newRow("three dots is a name") << ".../x" << std::optional<QString>(".../x");
        QTest::newRow("root") << "/" << std::optional<QString>();
        QTest::newRow("only dots") << "./../.." << std::optional<QString>();
        QTest::newRow("empty") << "" << std::optional<QString>();
        // The zero character is added as a QChar because a plain C string would end there.
        QTest::newRow("NUL bytes removed") << QString("src/a") + QChar(0) + "b.py" << std::optional<QString>("src/ab.py");
        QTest::newRow("only a NUL byte") << QString(QChar(0)) << std::optional<QString>();
    }

    void sanitizePath()
    {
        QFETCH(QString, path);
        QFETCH(std::optional<QString>, expected);
        QCOMPARE(WorkspaceParser::sanitizePath(path), expected);
    }

    void sanitizedPathsStayInsideTheWorkspace()
    {
        const QString root = QStringLiteral("/tmp/ws");
        // Besides plain climbs, the list has a tab and a no-break space beside "..", a drive
        // letter and "~". The text is read as UTF-8 because the no-break space takes more than one
        // byte.
        for (const char *hostile :
             {"../../../etc/passwd", "/etc/passwd", "..\\..\\x", "a/../../..", " .. /x", "~/../x", "./../../x/./..",
              "a/..\t/..\u00a0/b", "C:\\Windows\\..\\..\\x"}) {
            const auto path = WorkspaceParser::sanitizePath(QString::fromUtf8(hostile));
            // Has to come before the value is used below: each of these inputs keeps at least one
            // real name, so a missing path is a failure here.
            QVERIFY(path);
            // cleanPath works on the text, so the folder need not exist, and it resolves any ".."
            // that slipped through. For "a/../../.." the cleaned path is "a", giving "/tmp/ws/a";
            // with the dots kept it would climb out of the root.
            const QString resolved = QDir::cleanPath(root + "/" + *path);
            // The slash in the prefix matters: without it a neighbour such as "/tmp/ws2" would
            // pass as inside.
            QVERIFY2(resolved.startsWith(root + "/"), qPrintable(QString::fromUtf8(hostile) + " -> " + resolved));
        }
    }

    void parseEditPayload_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<std::optional<EditPayload>>("expected");
        using P = std::optional<EditPayload>;
        QTest::newRow("simple") << "<<<<<<< SEARCH\na\n=======\nb\n>>>>>>> REPLACE" << P(EditPayload{"a", "b"});
        // Marker lines are trimmed before they are compared, but the lines between them keep their
        // spaces and tabs, since an edit must match the file exactly. Text around the markers is
        // ignored.
        QTest::newRow("markers padded, lines untrimmed")
            << "intro\n  <<<<<<< SEARCH\t\n  a\n =======\n\tb \n>>>>>>> REPLACE  \ntrailer"
            << P(EditPayload{"  a", "\tb "});
        // Empty sections are still a valid payload, distinct from nullopt; refusing an empty
        // search is left to applyEdit.
        QTest::newRow("empty sections") << "<<<<<<< SEARCH\n=======\n>>>>>>> REPLACE" << P(EditPayload{"", ""});
        QTest::newRow("multi-line")
            << "<<<<<<< SEARCH\na\nb\n=======\nc\n\nd\n>>>>>>> REPLACE" << P(EditPayload{"a\nb", "c\n\nd"});
        QTest::newRow("only the first pair")
            << "<<<<<<< SEARCH\na\n=======\nb\n>>>>>>> REPLACE\n<<<<<<< SEARCH\nc\n=======\nd\n>>>>>>> REPLACE"
            << P(EditPayload{"a", "b"});
        QTest::newRow("marker without space") << "<<<<<<<SEARCH\na\n=======\nb\n>>>>>>> REPLACE" << P();
        QTest::newRow("no divider") << "<<<<<<< SEARCH\na\n>>>>>>> REPLACE" << P();
        QTest::newRow("no replace marker") << "<<<<<<< SEARCH\na\n=======\nb" << P();
        // A marker has to be the whole trimmed line, so the extra "x" means the SEARCH section is
        // not found.
        QTest::newRow("extra text on a marker line") << "<<<<<<< SEARCH x\na\n=======\nb\n>>>>>>> REPLACE" << P();
    }

    void parseEditPayload()
    {
        QFETCH(QString, body);
        QFETCH(std::optional<EditPayload>, expected);
        // The views point into `body`, which therefore has to outlive the call below.
        QList<QStringView> lines;
        for (QStringView line : QStringView(body).split(u'\n'))
            lines << line;
        QCOMPARE(WorkspaceParser::parseEditPayload(lines), expected);
    }

    void mightContainFiles_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        QTest::newRow("no fence") << "path=a.py ovri:run" << false;
        QTest::newRow("fence without attribute") << F + "python\nx\n" + F << false;
        for (const char *word : {"file=", "path=", "filename=", "ovri:", "tavo:"})
            QTest::newRow(word) << F + "x " + word + "y\n" << true;
        // This check is stricter than fenceInfo, which reads both PATH= and "path =". A text with
        // nothing but such spellings is therefore judged to hold no files.
        QTest::newRow("capitals are not seen") << F + "js PATH=a.js\n" << false;
        QTest::newRow("space before = is not seen") << F + "js path =a.js\n" << false;
        // The two parts are looked for independently and in any order, so true means just that
        // parsing is worthwhile, not that a file will come out.
        QTest::newRow("fence and word apart") << "path=\nlater " + F << true;
    }

    void mightContainFiles()
    {
        QFETCH(QString, text);
        QFETCH(bool, expected);
        QCOMPARE(WorkspaceParser::mightContainFiles(text), expected);
    }

    void lineCount_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<int>("expected");
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("one line") << "a" << 1;
        QTest::newRow("two lines") << "a\nb" << 2;
        // The count is the number of line ends plus one, so a final line end adds an empty line:
        // two line ends give 3. Empty content is the exception, with 0.
        QTest::newRow("two ended lines") << "a\nb\n" << 3;
    }

    void lineCount()
    {
        QFETCH(QString, content);
        QFETCH(int, expected);
        // The extra parentheses keep the macro from splitting its arguments at the commas inside
        // the braces.
        QCOMPARE((WorkspaceFile{"a", {}, content, true}.lineCount()), expected);
    }
};
OVRI_TEST(WorkspaceParserTest);

#include "tst_workspaceparser.moc"

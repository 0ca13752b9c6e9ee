/*
 * Checks how chat replies turn into workspace files: one edit applied to a text, a list of
 * messages folded into a list of files, and that list arranged as a tree of folders. Replies are
 * assembled from block text by small builders, go through the derivation, and are compared with
 * files written out by hand. The cache test has no expected values of its own and takes the full
 * derivation as its reference, so it relies on the table of message cases being right. The tests
 * share no state and can run in any order.
 */
#include "ToolBlockText.h"
#include "AgentTestSupport.h"
#include "agent/WorkspaceFileSet.h"
#include "agent/WorkspaceFilesCache.h"
#include "agent/WorkspaceTree.h"
#include "core/ChatMessage.h"
#include "support/TestMain.h"

#include <QTest>

// QTest::addColumn and QFETCH carry these lists through Qt's meta-type system, so the declarations
// stand at global scope and ahead of the tables that use them.
Q_DECLARE_METATYPE(QList<ChatMessage>)
Q_DECLARE_METATYPE(QList<WorkspaceFile>)

using namespace WorkspaceParser;
using AgentTestSupport::describe;

namespace {


// Sets the content and leaves the other fields at their defaults; rows that need a user, error or
// tool-result message set the flag on the returned copy.
ChatMessage replyWith(const QString &content)
{
    ChatMessage message;
    message.content = content;
    return message;
}

// `search` and `replace` are passed without a final line end, because the marker lines add it.
// With `closed` false the REPLACE marker is still written and just the closing fence is left out,
// so the body is whole but the block is open.
QString editBlock(const QString &path, const QString &search, const QString &replace, bool closed = true)
{
    return F + "ovri:edit path=" + path + "\n<<<<<<< SEARCH\n" + search + "\n=======\n" + replace
           + "\n>>>>>>> REPLACE\n" + (closed ? F + "\n" : QString());
}

// The line end after `content` belongs to the block, not the file: closed, "abc" is read back as
// "abc"; open, the text stops after that line end and it is read back as "abc\n".
QString fileBlock(const QString &path, const QString &content, bool closed = true)
{
    return F + "txt path=" + path + "\n" + content + "\n" + (closed ? F + "\n" : QString());
}

// A tree drawn as indented lines: folders end with "/", each line shows the node's path.
void drawTree(const QList<WorkspaceTreeNode> &nodes, int depth, QStringList &lines)
{
    for (const auto &node : nodes) {
        // Name and path are both written, so a right name under a wrong path still shows: x.js at
        // depth 2 becomes four spaces and "x.js src/lib/x.js".
        lines << QString(depth * 2, ' ') + node.name + (node.isFolder ? "/ " : " ") + node.path;
        drawTree(node.children, depth + 1, lines);
    }
}

QString drawTree(const QList<WorkspaceTreeNode> &nodes)
{
    QStringList lines;
    drawTree(nodes, 0, lines);
    return lines.join('\n');
}

} // namespace

// Qt Test pairs a slot with the one of the same name ending in _data, which fills its table first.
// Renaming one without the other breaks the pair.
class WorkspaceFilesTest : public QObject {
    Q_OBJECT
private slots:
    void applyEdit_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("replace");
        QTest::addColumn<EditOutcome>("expected");
        QTest::newRow("one occurrence") << "a\nb\nc" << "b" << "B" << EditOutcome::success("a\nB\nc");
        // The search text includes the line end, so the whole line goes and no blank line stays
        // between "a" and "c".
        QTest::newRow("empty replace deletes") << "a\nb\nc" << "b\n" << "" << EditOutcome::success("a\nc");
        QTest::newRow("empty search") << "abc" << "" << "x" << EditOutcome::failure("the SEARCH section is empty");
        QTest::newRow("not found")
            << "a b" << "a  b" << "x"
            << EditOutcome::failure("the SEARCH text was not found in the file — it must match the current contents "
                                    "exactly (check whitespace)");
        QTest::newRow("case matters") << "Hello" << "hello" << "x"
                                      << EditOutcome::failure("the SEARCH text was not found in the file — it must "
                                                              "match the current contents exactly (check whitespace)");
        QTest::newRow("twice") << "x=1\nx=1\n" << "x=1" << "y" << EditOutcome::failure("the SEARCH text appears 2 times — include more surrounding lines so it matches exactly once");
        // Matches are counted from the end of the previous one: at 0 and 2, which makes 2.
        // Overlapping matches would make 3, and the number is part of the message.
        QTest::newRow("counted without overlap")
            << "aaaa" << "aa" << "b"
            << EditOutcome::failure("the SEARCH text appears 2 times — include more surrounding lines so it matches "
                                    "exactly once");
        // After the match at 0 the count goes on at 2, where a single "a" is left, so the edit is
        // unambiguous and the first two letters are replaced.
        QTest::newRow("overlap counts once") << "aaa" << "aa" << "b" << EditOutcome::success("ba");
    }

    void applyEdit()
    {
        QFETCH(QString, content);
        QFETCH(QString, search);
        QFETCH(QString, replace);
        QFETCH(EditOutcome, expected);
        // The qualified name is needed because this slot has the same name and hides the function.
        const EditOutcome outcome = WorkspaceParser::applyEdit(content, {search, replace});
        QCOMPARE(outcome.succeeded, expected.succeeded);
        QCOMPARE(outcome.newContent, expected.newContent);
        QCOMPARE(outcome.failureReason, expected.failureReason);
    }

    void filesFromMessages_data()
    {
        QTest::addColumn<QList<ChatMessage>>("messages");
        QTest::addColumn<QList<WorkspaceFile>>("expected");
        using Files = QList<WorkspaceFile>;
        using Messages = QList<ChatMessage>;

        QTest::newRow("no messages") << Messages{} << Files{};
        // The edit searches the content left by the earlier reply, so messages have to be folded
        // in order; the language of the first write stays.
        QTest::newRow("write then edit in the next reply")
            << Messages{replyWith(fileBlock("a.py", "x = 1\ny = 2")), replyWith(editBlock("a.py", "y = 2", "y = 3"))}
            << Files{{"a.py", "txt", "x = 1\ny = 3", true}};
        // "x" occurs twice in "x\nx", so the edit is dropped and the file stays as it was, still
        // complete.
        QTest::newRow("edit failing twice keeps old content")
            << Messages{replyWith(fileBlock("a.py", "x\nx") + editBlock("a.py", "x", "y"))} << Files{{"a.py", "txt", "x\nx", true}};
        QTest::newRow("whitespace-only difference is not found")
            << Messages{replyWith(fileBlock("a.py", "if x:\n    pass") + editBlock("a.py", "if x:\n  pass", "y"))}
            << Files{{"a.py", "txt", "if x:\n    pass", true}};
        // The path keeps its place in the list, while content and language come from the later
        // block. A write tag has no language, so "txt" gives way to nullopt.
        QTest::newRow("second write replaces whole, keeps first place")
            << Messages{replyWith(fileBlock("a.txt", "1") + fileBlock("b.txt", "2")),
                        replyWith(F + "ovri:write path=a.txt\nnew\n" + F)}
            << Files{{"a.txt", std::nullopt, "new", true}, {"b.txt", "txt", "2", true}};
        QTest::newRow("edit of unknown path changes nothing")
            << Messages{replyWith(editBlock("ghost.py", "a", "b"))} << Files{};
        // An edit that applies also marks the file complete, though the block that wrote it was
        // not closed.
        QTest::newRow("edit completes an open write")
            << Messages{replyWith(fileBlock("a.txt", "abc", false)), replyWith(editBlock("a.txt", "abc", "abd"))}
            << Files{{"a.txt", "txt", "abd\n", true}}; // the open block kept its last line end
        QTest::newRow("open file block is incomplete")
            << Messages{replyWith(F + "js path=a.js\nlet a")} << Files{{"a.js", "js", "let a", false}};
        QTest::newRow("open edit at the end of a message is not applied")
            << Messages{replyWith(fileBlock("a.txt", "abc")), replyWith(editBlock("a.txt", "abc", "xyz", false))}
            << Files{{"a.txt", "txt", "abc", true}};
        {
            // Each message would add a file under a different path, so a wrongly accepted one can
            // be told from the list. The last shows that a flag set to false does not exclude a
            // message.
            ChatMessage user = replyWith(fileBlock("u.txt", "u"));
            user.isUser = true;
            ChatMessage error = replyWith(fileBlock("e.txt", "e"));
            error.isError = true;
            ChatMessage results = replyWith(fileBlock("r.txt", "r"));
            results.isToolResult = true;
            ChatMessage notResults = replyWith(fileBlock("n.txt", "n"));
            notResults.isToolResult = false;
            QTest::newRow("user, error and tool-result messages add nothing")
                << Messages{user, error, results, notResults} << Files{{"n.txt", "txt", "n", true}};
        }
        // The fence reader itself accepts capitals, but mightContainFiles looks for the lower-case
        // words, so this message is passed over before it is parsed.
        QTest::newRow("capitalised attribute fails the pre-test")
            << Messages{replyWith(F + "js PATH=a.js\nx\n" + F)} << Files{};
        QTest::newRow("CR LF reply")
            << Messages{replyWith("Here:\r\n" + F + "python path=main.py\r\nprint(1)\r\n" + F + "\r\n")}
            << Files{{"main.py", "python", "print(1)", true}};
        QTest::newRow("hostile paths land inside")
            << Messages{replyWith(fileBlock("../../../../etc/cron.d/x", "a") + fileBlock("/abs/y", "b"))}
            << Files{{"etc/cron.d/x", "txt", "a", true}, {"abs/y", "txt", "b", true}};
    }

    void filesFromMessages()
    {
        QFETCH(QList<ChatMessage>, messages);
        QFETCH(QList<WorkspaceFile>, expected);
        const QList<WorkspaceFile> actual = WorkspaceParser::files(messages);
        // The described forms come first so that a mismatch can be read in the test output; the
        // equality below also covers what a description might leave out.
        QCOMPARE(describe(actual), describe(expected));
        QVERIFY(actual == expected);
    }

    // The cache must give exactly what a full derivation gives, whatever changed between two calls.
    void cacheAgreesWithFullDerivation()
    {
        // Holds a CR LF, a closed file, an applied edit, a second file and an edit left open, so
        // the growing prefix stops inside a fence, an attribute, a marker and a body.
        const QString streamed = "Intro\r\n" + fileBlock("a.py", "x = 1\ny = 2") + editBlock("a.py", "y = 2", "y = 3")
                                 + F + "js path=b.js\nlet b = 1;\n" + F + "\n" + editBlock("b.js", "1", "2", false);
        QList<ChatMessage> chat{replyWith(fileBlock("old.txt", "o")), replyWith("plain"), replyWith("")};
        WorkspaceFilesCache cache;
        // QVERIFY2 returns from the lambda, not from the test, so later steps still run after a
        // failed one. The chat is captured by reference and is seen as it is at each call.
        auto check = [&](const char *step) {
            QVERIFY2(cache.files(chat) == WorkspaceParser::files(chat), step);
        };
        // The bound is inclusive so that the full text is tried too. One cache serves all the
        // steps, so each result builds on whatever it kept from the step before.
        for (qsizetype shown = 0; shown <= streamed.size(); ++shown) {
            chat.last().content = streamed.left(shown);
            check("streaming step");
        }
        chat[0].content = fileBlock("old.txt", "changed");
        check("an earlier message changed");
        // Only flags change here, not text, so a cache that compared contents alone would go on
        // listing old.txt.
        chat[1].isError = true;
        chat[0].isUser = true;
        check("a message became a user message");
        chat.removeLast();
        check("the last message removed");
        // old.txt now sits in a user message, so this edit has no file to work on, and new.txt is
        // the one file expected after both additions.
        chat.append(replyWith(editBlock("old.txt", "o", "p")));
        chat.append(replyWith(fileBlock("new.txt", "n")));
        check("two messages added");
        chat.clear();
        check("empty chat");
        chat.append(replyWith(fileBlock("again.txt", "a")));
        check("a new first message");
    }

    void tree()
    {
        QList<WorkspaceFile> files;
        // Src2 comes between two paths under src, so the builder has to find the existing src
        // folder again instead of opening a second one.
        for (const char *path : {"b.txt", "src/z.js", "Src2/a.js", "src/lib/x.js", "a.txt"})
            files.append({path, std::nullopt, "", true});
        // Folders stand before files on a level, while files keep the order they were given in:
        // b.txt stays ahead of a.txt.
        QCOMPARE(drawTree(WorkspaceTree::build(files)), QStringLiteral("src/ src\n"
                                                                       "  lib/ src/lib\n"
                                                                       "    x.js src/lib/x.js\n"
                                                                       "  z.js src/z.js\n"
                                                                       "Src2/ Src2\n"
                                                                       "  a.js Src2/a.js\n"
                                                                       "b.txt b.txt\n"
                                                                       "a.txt a.txt"));
        QVERIFY(WorkspaceTree::build({}).isEmpty());
    }

    // A runaway path of 20,000 pieces (a model stuck repeating itself) once cost gigabytes; folders stop
    // nesting at the limit and the rest of the path is one row.
    void treeOfARunawayPathStopsNestingAtTheLimit()
    {
        const QString path = QString("d/").repeated(20000) + "x.txt";
        QList<WorkspaceTreeNode> level = WorkspaceTree::build({{path, {}, "", true}});
        QString folderPath;
        for (qsizetype depth = 0; depth < WorkspaceTree::maxFolderDepth; ++depth) {
            QCOMPARE(level.size(), 1);
            folderPath += (depth ? "/d" : "d");
            QCOMPARE(level[0].path, folderPath);
            QVERIFY(level[0].isFolder);
            // The children belong to the list being replaced, so they are copied into a list of
            // their own before it is let go.
            level = QList<WorkspaceTreeNode>(level[0].children);
        }
        QCOMPARE(level.size(), 1);
        // The folders above used up maxFolderDepth of the 20,000 pieces; the remaining ones and
        // the file name form one row, whose path is still the full one.
        QCOMPARE(level[0].name, QString("d/").repeated(20000 - WorkspaceTree::maxFolderDepth) + "x.txt");
        QCOMPARE(level[0].path, path);
        QVERIFY(!level[0].isFolder);

        // A file exactly at the limit keeps its own name.
        const QString atLimit = QString("d/").repeated(WorkspaceTree::maxFolderDepth) + "y.txt";
        // This is the boundary from the other side: a limit applied one level too early would name
        // the row "d/y.txt".
        level = WorkspaceTree::build({{atLimit, {}, "", true}});
        for (qsizetype depth = 0; depth < WorkspaceTree::maxFolderDepth; ++depth)
            level = QList<WorkspaceTreeNode>(level[0].children);
        QCOMPARE(level[0].name, QString("y.txt"));
    }

    void treeIdsKeepFolderAndFileApart()
    {
        // "docs" is first written as a file, later used as a folder.
        const auto nodes = WorkspaceTree::build({{"docs", {}, "", true}, {"docs/a.md", {}, "", true}});
        // Both nodes have the path "docs", so the prefix is what keeps their ids distinct. The
        // folder is listed first although the file was written first.
        QCOMPARE(nodes.size(), 2);
        QCOMPARE(nodes[0].id(), QStringLiteral("dir:docs"));
        QCOMPARE(nodes[1].id(), QStringLiteral("file:docs"));
    }
};
OVRI_TEST(WorkspaceFilesTest);

#include "tst_workspacefiles.moc"

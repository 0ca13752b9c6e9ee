/*
 * Checks the logic behind a chat reply without any view: splitting reasoning from answer,
 * labelling tool chips, file cards and tool results, and cutting the answer into typed rows. The
 * static helpers are tested as plain functions from input to text, from tables in which a row
 * holds the input and the expected output. ReplyBlockModel is tested as a list model, by its
 * roles, its waiting and reasoning flags and the signals it sends. In the model tests the typing
 * flag is set before the text it belongs to, and the signal spies are made just before the change
 * they are to count.
 */
#include "support/TestMain.h"
#include "views/chat/reply/FileCardSubtitle.h"
#include "views/chat/reply/ReasoningExtractor.h"
#include "views/chat/reply/ReplyBlockModel.h"
#include "views/chat/reply/ToolChipText.h"
#include "views/chat/reply/ToolResultsSummary.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

namespace {

// Joined to the text after it without a line feed, so that text becomes the fence's info line:
// fence + "python\nx\n" opens a python block holding "x\n".
const QString fence = QStringLiteral("```");

// Reads one role from top to bottom as strings, so a whole column compares in a single QCOMPARE. A
// bool turns into "true" or "false", and a role without a value into "", which is how a row
// without a path shows up in rowValues.
QStringList column(const ReplyBlockModel &model, int role)
{
    QStringList values;
    for (int row = 0; row < model.rowCount(); ++row)
        values << model.data(model.index(row), role).toString();
    return values;
}

} // namespace

// A slot ending in _data fills the table for the slot it is named after, which Qt Test then runs
// once per row. QFETCH finds a column by its name and type, so a renamed or retyped column must
// change in both slots.
class ReplyLogicTest : public QObject {
    Q_OBJECT
private slots:
    void reasoning_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("hasReasoning");
        QTest::addColumn<QString>("reasoning");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("inProgress");

        // Without an opening tag the text comes back exactly as given, spaces and line feed
        // included; trimming belongs to the rows where a tag is found.
        QTest::newRow("no tags, untrimmed") << " hello \n" << false << "" << " hello \n" << false;
        QTest::newRow("closed") << "<think>\nplan\n</think>\n\nAnswer" << true << "plan" << "Answer" << false;
        // Until the closing tag arrives, everything after the opening one counts as reasoning, and
        // the answer is what stood before it.
        QTest::newRow("unclosed, streaming") << "Intro\n<think> a plan" << true << "a plan" << "Intro" << true;
        // Empty reasoning is still reasoning: the pair was there, so hasReasoning is true although
        // the trimmed content is "".
        QTest::newRow("empty reasoning") << "<think>\n\n</think>Answer" << true << "" << "Answer" << false;
        QTest::newRow("capitals are text") << "<THINK>x</THINK>" << false << "" << "<THINK>x</THINK>" << false;
        // The parts around the first pair are trimmed and joined by a blank line: " before " and "
        // between … after " give "before\n\nbetween … after". The second pair stays in the answer
        // as plain text.
        QTest::newRow("only the first pair") << " before <think>one</think> between <think>two</think> after "
                                             << true << "one" << "before\n\nbetween <think>two</think> after" << false;
        QTest::newRow("all reasoning") << "<think>only</think>\n" << true << "only" << "" << false;
        QTest::newRow("stray closing tag") << "a</think>b" << false << "" << "a</think>b" << false;
    }
    void reasoning()
    {
        QFETCH(QString, text);
        QFETCH(bool, hasReasoning);
        QFETCH(QString, reasoning);
        QFETCH(QString, answer);
        QFETCH(bool, inProgress);
        const auto result = ReasoningExtractor::extract(text);
        // Compared on its own because value_or below turns absent reasoning into "", which would
        // make "no tags" look the same as "empty reasoning".
        QCOMPARE(result.reasoning.has_value(), hasReasoning);
        QCOMPARE(result.reasoning.value_or(QString()), reasoning);
        QCOMPARE(result.answer, answer);
        QCOMPARE(result.isInProgress, inProgress);
    }

    void chips_data()
    {
        QTest::addColumn<QString>("kindToken");
        QTest::addColumn<QString>("path"); // empty: absent
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("logo");

        QTest::newRow("run") << "ovri:run" << "app.py" << "" << "" << "" << "play.fill" << "Run app.py" << false;
        QTest::newRow("run without path") << "ovri:run" << "" << "" << "" << "" << "play.fill" << "Run" << false;
        // Another prefix before the colon gives the same kind of chip as ovri: does.
        QTest::newRow("edit") << "tavo:edit" << "a.css" << "" << "" << "" << "pencil" << "Edit a.css" << false;
        QTest::newRow("read") << "ovri:read" << "b.md" << "" << "" << "" << "eye" << "Read b.md" << false;
        QTest::newRow("ls") << "ovri:ls" << "" << "" << "" << "" << "list.bullet" << "List files" << false;
        QTest::newRow("list") << "ovri:list" << "" << "" << "" << "" << "list.bullet" << "List files" << false;
        // A known server is shown by its display name, "github" as "GitHub", before the tool's
        // name. The next two rows take this apart: a known server may lack a logo, and an unknown
        // one is left out of the label.
        QTest::newRow("mcp catalogued") << "ovri:mcp" << "" << "create_issue" << "github" << ""
                                        << "bolt.horizontal.circle" << "GitHub · create_issue" << true;
        QTest::newRow("mcp catalogued without a mark") << "ovri:mcp" << "" << "post_message" << "slack" << ""
                                                       << "bolt.horizontal.circle" << "Slack · post_message" << false;
        QTest::newRow("mcp unknown server") << "ovri:mcp" << "" << "ping" << "nowhere" << ""
                                            << "bolt.horizontal.circle" << "Call ping" << false;
        QTest::newRow("mcp no tool") << "ovri:mcp" << "" << "" << "" << "" << "bolt.horizontal.circle" << "Call tool" << false;
        QTest::newRow("search") << "ovri:search" << "" << "" << "" << "{\"query\":\"qt 6.4 news\"}"
                                << "magnifyingglass" << "Search: qt 6.4 news" << false;
        // The body is cut off in the middle of its JSON, as happens while it streams in, so no
        // query can be read yet and the label shows an ellipsis.
        QTest::newRow("search streaming") << "ovri:search" << "" << "" << "" << "{\"query\":\"qt"
                                          << "magnifyingglass" << "Search: …" << false;
        QTest::newRow("search empty query") << "ovri:search" << "" << "" << "" << "{\"query\":\"\"}"
                                            << "magnifyingglass" << "Search: …" << false;
        // Valid JSON that is not an object has no query either, and must end in the same ellipsis.
        QTest::newRow("search array") << "ovri:search" << "" << "" << "" << "[\"q\"]"
                                      << "magnifyingglass" << "Search: …" << false;
        QTest::newRow("computer") << "ovri:computer" << "" << "" << "" << "" << "list.bullet" << "ovri:computer" << false;
        // A kind that is not recognised shows its whole token as the label. The server and tool
        // given here change nothing, since the token is not an mcp one.
        QTest::newRow("service after prefix") << "ovri:github" << "" << "x" << "github" << ""
                                              << "list.bullet" << "ovri:github" << false;
        QTest::newRow("prefix alone") << "ovri:" << "" << "" << "" << "" << "list.bullet" << "ovri:" << false;
    }
    void chips()
    {
        QFETCH(QString, kindToken);
        QFETCH(QString, path);
        QFETCH(QString, tool);
        QFETCH(QString, server);
        QFETCH(QString, body);
        QFETCH(QString, icon);
        QFETCH(QString, label);
        QFETCH(bool, logo);
        // Table cells cannot be absent, so an empty one stands for nullopt. A present but empty
        // argument therefore cannot be written as a row of this table.
        const auto given = [](const QString &value) { return value.isEmpty() ? std::nullopt : std::optional(value); };
        const ToolChipText chip = ToolChipText::describe(kindToken, given(path), given(tool), given(server), given(body));
        QCOMPARE(chip.icon, icon);
        QCOMPARE(chip.label, label);
        // Compares whether there is a logo, not which one; a wrong logo name would still pass.
        QCOMPARE(!chip.logoName.isEmpty(), logo);
    }

    void fileCardSubtitles_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("streaming");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("empty") << "" << false << "0 lines · Open in workspace";
        QTest::newRow("empty, writing") << "" << true << "Writing… 0 lines";
        QTest::newRow("one line") << "x = 1" << false << "1 line · Open in workspace";
        QTest::newRow("final line feed not counted") << "x = 1\n" << false << "1 line · Open in workspace";
        // Of the two line feeds one is dropped, leaving "a\n", which is the line "a" and an empty
        // one: 2 lines.
        QTest::newRow("only one final line feed ignored") << "a\n\n" << false << "2 lines · Open in workspace";
        QTest::newRow("twelve, writing") << QString("l\n").repeated(12) << true << "Writing… 12 lines";
    }
    void fileCardSubtitles()
    {
        QFETCH(QString, code);
        QFETCH(bool, streaming);
        QFETCH(QString, subtitle);
        QCOMPARE(FileCardSubtitle::text(code, streaming), subtitle);
    }

    void summaryItems_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QStringList>("items");
        const QString head = QStringLiteral("[Tool results — automated, not written by the user]\n\n");
        // A heading gives an item its name, and the line below joins it when it reports an
        // outcome, like "exit code: …" or "OK …". "# B" is file content, so b.md stands alone.
        QTest::newRow("three sections in order")
            << head + "### app.py\nexit code: 1 (timed out after 60 s)\nboom\n\n### a.css\nOK edited\n\n### b.md\n# B\n"
            << QStringList{"app.py  ·  exit code: 1 (timed out after 60 s)", "a.css  ·  OK edited", "b.md"};
        QTest::newRow("error outcome, last line") << head + "### list\nERROR nothing"
                                                  << QStringList{"list  ·  ERROR nothing"};
        // Output is not told apart from structure: a line of output starting with "### " opens an
        // item of its own.
        QTest::newRow("headings inside output count") << head + "### notes.md\n### Title\ntext"
                                                      << QStringList{"notes.md", "Title"};
        // Text with neither header nor headings still gets one item, so the summary is not blank.
        QTest::newRow("no heading") << QStringLiteral("something else") << QStringList{"results"};
        const QString preview = QStringLiteral("[Preview runtime errors — captured from the live preview of this workspace]");
        // Preview errors are listed a line each and stop after the third: e4 and e5 are left out.
        QTest::newRow("five preview errors") << preview + "\ne1\ne2\ne3\ne4\ne5" << QStringList{"e1", "e2", "e3"};
        // Unlike the case without a heading, this yields an empty list and not the "results" item.
        QTest::newRow("no preview errors") << preview << QStringList{};
    }
    void summaryItems()
    {
        QFETCH(QString, content);
        QFETCH(QStringList, items);
        QCOMPARE(ToolResultsSummary::summaryItems(content), items);
    }

    void blockRouting_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("typing");
        QTest::addColumn<QStringList>("kinds");
        QTest::addColumn<QStringList>("streaming");

        QTest::newRow("prose") << "Hello" << false << QStringList{"markdown"} << QStringList{"false"};
        QTest::newRow("run chip") << fence + "ovri:run path=a.py\n" + fence << false << QStringList{"chip"}
                                  << QStringList{"false"};
        // The tag is matched without regard to case.
        QTest::newRow("capital tag is a chip") << fence + "OVRI:Run path=a.py\n" + fence << false
                                               << QStringList{"chip"} << QStringList{"false"};
        QTest::newRow("write card") << fence + "ovri:write path=a.py\nx\n" + fence << false << QStringList{"fileCard"}
                                    << QStringList{"false"};
        // A file in the info line turns an ordinary code block into a file card; the same block
        // without one, in the next row, stays code.
        QTest::newRow("language with file") << fence + "python file=a.py\nx\n" + fence << false
                                            << QStringList{"fileCard"} << QStringList{"false"};
        QTest::newRow("language only") << fence + "python\nx\n" + fence << false << QStringList{"code"}
                                       << QStringList{"false"};
        // The line feed after the closed fence makes a third row. While typing it is a streaming
        // "thinking" row; once finished, the next case has the same text give an "empty" row, so
        // the row count does not change.
        QTest::newRow("closed fence then line feed, typing")
            << "Run it\n" + fence + "ovri:run path=a.py\n" + fence + "\n" << true
            << QStringList{"markdown", "chip", "thinking"} << QStringList{"false", "false", "true"};
        QTest::newRow("same, finished") << "Run it\n" + fence + "ovri:run path=a.py\n" + fence + "\n" << false
                                        << QStringList{"markdown", "chip", "empty"} << QStringList{"false", "false", "false"};
        // An open fence is itself the streaming row, so no thinking row follows it.
        QTest::newRow("open run fence, typing") << "Now\n" + fence + "ovri:run path=a.py" << true
                                                << QStringList{"markdown", "chip"} << QStringList{"false", "true"};
    }
    void blockRouting()
    {
        QFETCH(QString, text);
        QFETCH(bool, typing);
        QFETCH(QStringList, kinds);
        QFETCH(QStringList, streaming);
        ReplyBlockModel model;
        // Attached before the first change, so that it checks the model's signals and row counts
        // through every update below and fails the test on an inconsistency.
        QAbstractItemModelTester tester(&model);
        model.setIsTyping(typing);
        model.setText(text);
        QCOMPARE(column(model, ReplyBlockModel::KindRole), kinds);
        QCOMPARE(column(model, ReplyBlockModel::IsStreamingRole), streaming);
    }

    void rowValues()
    {
        ReplyBlockModel model;
        // The second block's opening fence follows the first one's closing fence directly, and
        // must not leave an empty row between them: the path column below has exactly two entries.
        model.setText(fence + "ovri:write path=src/App.JSX\nx\n" + fence + fence + "python extra\nprint(1)\n" + fence);
        // The parentheses keep the comma inside the braces from splitting the macro's arguments.
        QCOMPARE(column(model, ReplyBlockModel::PathRole), (QStringList{"src/App.JSX", ""}));
        QCOMPARE(column(model, ReplyBlockModel::IconRole).first(), "chevron.left.forwardslash.chevron.right");
        QCOMPARE(column(model, ReplyBlockModel::SubtitleRole).first(), "1 line · Open in workspace");
        // A code block names its whole raw info line.
        QCOMPARE(column(model, ReplyBlockModel::LanguageRole).last(), "python extra");
        // The code keeps its final line feed, even though the line count in a card's subtitle
        // ignores it.
        QCOMPARE(column(model, ReplyBlockModel::CodeRole).last(), "print(1)\n");
    }

    void waitingAndReasoningStates()
    {
        ReplyBlockModel model;
        QSignalSpy waiting(&model, &ReplyBlockModel::showsWaitingIndicatorChanged);
        QVERIFY(!model.showsWaitingIndicator());
        model.setIsTyping(true);
        QVERIFY(model.showsWaitingIndicator()); // empty and typing
        QCOMPARE(waiting.size(), 1);
        model.setText("<think>plan");
        QVERIFY(!model.showsWaitingIndicator()); // the disclosure's label stands in for it
        QVERIFY(model.hasReasoning());
        QVERIFY(model.reasoningInProgress());
        // All the text so far is reasoning, so the answer is empty and has no rows.
        QCOMPARE(model.rowCount(), 0);
        model.setText("<think>plan</think>Answer");
        QVERIFY(!model.reasoningInProgress());
        QCOMPARE(model.answer(), "Answer");
        QCOMPARE(model.rowCount(), 1);
        model.setIsTyping(false);
        model.setText(QString());
        QVERIFY(!model.showsWaitingIndicator()); // empty, not typing: nothing
        QCOMPARE(model.rowCount(), 0);
    }

    // Streaming into the last of twenty blocks reports that block alone; the earlier rows are untouched.
    void streamedStepTouchesOnlyTheLastBlock()
    {
        QString text;
        // Ten rounds of a paragraph and a code block make 20 rows, and the tail makes 21, so the
        // last row is 20. The next paragraph starts right behind a closing fence, which still ends
        // its block.
        for (int i = 0; i < 10; ++i)
            text += QStringLiteral("Paragraph %1\n").arg(i) + fence + "python\nprint(" + QString::number(i) + ")\n" + fence;
        text += "\nTail";
        ReplyBlockModel model;
        QAbstractItemModelTester tester(&model);
        model.setIsTyping(true);
        model.setText(text);
        QCOMPARE(model.rowCount(), 21);

        // Made after the first setText, so the signals from building the 21 rows are not counted.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        model.setText(text + " grows");
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex().row(), 20);
        QVERIFY(inserted.isEmpty() && removed.isEmpty());

        // A new fence: the former last block stops streaming, and the new one is added after it.
        changed.clear();
        model.setText(text + " grows\n" + fence + "ovri:run path=a.py");
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex().row(), 20);
        // This spy was not cleared, but it was empty after the previous step, so the one signal is
        // the new chip's.
        QCOMPARE(inserted.size(), 1);
        // The untouched rows still read their own text after the answers they were cut from are gone.
        QCOMPARE(column(model, ReplyBlockModel::CodeRole).at(1), "print(0)\n");
        // The prose keeps the line feeds on both sides, the one after the preceding fence and the
        // one before the new fence.
        QCOMPARE(column(model, ReplyBlockModel::TextRole).at(20), "\nTail grows\n");
    }
};
OVRI_TEST(ReplyLogicTest);

#include "tst_replylogic.moc"

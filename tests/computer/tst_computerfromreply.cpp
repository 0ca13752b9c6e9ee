/*
 * Feeds one model reply with six tool calls through the agent's tool executor and checks both the
 * text sent back to the model and the effect on disk. The calls build on each other: a folder is
 * made, a file moved into it, listed and then trashed. The last two aim outside the home folder
 * and have to be refused without stopping the reply from being answered in full.
 */
#include "DesktopCalls.h"
#include "TemporaryHome.h"
#include "agent/ToolStepFixture.h"
#include "support/TestMain.h"

namespace {

QString computer(const QString &tool, const QString &body)
{
    return fenced("ovri:computer tool=\"" + tool + "\"", body);
}

} // namespace

// A model's reply acting on a temporary home through the real tool executor and the real tools.
class ComputerFromReplyTest : public QObject {
    Q_OBJECT
private slots:
    void aReplyOrganisesFilesWithinTheGuard()
    {
        ToolStepFixture chat; // before the home: its own settings folders are then replaced by the home's
        TemporaryHome home;
        // The fixture's desktop call is replaced by the real service, so these calls touch real
        // files.
        chat.services.executeDesktopTool = DesktopControlService::execute;
        chat.desktopControl.setEnabled(true);
        // Approving this chat beforehand lets the calls run without a confirmation.
        chat.gates.approvals().add(ApprovedConversations::Kind::desktop, *chat.context.chatId);
        home.write("draft.txt", 5);
        // A link inside the home that leads out of it: the guard has to judge where a path ends
        // up, not how it is written.
        QVERIFY(QFile::link("/usr/share", home.path + "/shared"));

        const auto result = chat.execute(
            computer("create_folder", R"({"path": "~/Reports"})") +
            computer("move_item", R"({"from": "~/draft.txt", "to": "~/Reports/q3.txt"})") +
            computer("list_directory", R"({"path": "~/Reports"})") +
            computer("trash_item", R"({"path": "~/Reports/q3.txt"})") +
            computer("move_item", R"({"from": "~/Reports", "to": "~/shared/Reports"})") +
            computer("trash_item", R"({"path": "/etc/passwd"})"));
        QVERIFY(result);
        const QString header = AgentToolExecutor::resultsHeader() + "### ";
        QVERIFY(result->resultsText.startsWith(header));
        // The header already includes the first "### ", so splitting the rest yields exactly one
        // section for each call.
        const QStringList sections = result->resultsText.mid(header.size()).split("\n\n### ");
        QCOMPARE(sections.size(), 6);
        QCOMPARE(sections[0], "create_folder\nOK:\nCreated folder " + home.path + "/Reports");
        QCOMPARE(sections[1], "move_item\nOK:\nMoved " + home.path + "/draft.txt → " + home.path + "/Reports/q3.txt");
        QCOMPARE(sections[2], "list_directory\nOK:\n1 item in " + home.path + "/Reports:\nq3.txt  (5 B)");
        QVERIFY2(sections[3].startsWith("trash_item\nOK:\nMoved to Trash: " + home.path + "/Reports/q3.txt\n(now at " +
                                        home.path + "/.local/share/Trash/files/q3.txt"),
                 qPrintable(sections[3]));
        // The refusal names /usr/share/Reports, the target after following the link, not the path
        // under the home folder that the model wrote.
        QCOMPARE(sections[4], "move_item\nERROR:\n" + refusal("moving an item", "/usr/share/Reports"));
        QCOMPARE(sections[5], "trash_item\nERROR:\n" + refusal("trashing an item", "/etc/passwd"));
        QVERIFY(QFileInfo(home.path + "/Reports").isDir());
        QVERIFY(QFile::exists("/etc/passwd"));
    }
};
OVRI_TEST(ComputerFromReplyTest);

#include "tst_computerfromreply.moc"

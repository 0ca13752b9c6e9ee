/*
 * Tests the share sheet's exporter on one fixed chat, and the short "Soon" feedback on its own. An
 * export takes two steps: prepare() leads to saveLocationWanted with a file name to offer, then
 * saveTo() writes the file and saved reports its path. Both answers may come later from a worker,
 * so the tests wait with the event loop running. The files are then read by cmark-gfm, by Python
 * and by the app's own import, not just compared with expected text.
 */
#include "app/ChatStoreFixture.h"
#include "support/TestMain.h"
#include "views/window/share/ComingSoonFlash.h"
#include "views/window/share/ShareChatExporter.h"

#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QTest>

namespace {

// A chat with a title that is not a file name, markdown in the reply, an empty message and an error line.
Conversation sharedChat()
{
    // Whole seconds in UTC, so the times survive being written as text and read back. The chat is
    // created at 09:30:00 and updated at 09:31:30.
    const QDateTime created = QDateTime(QDate(2026, 4, 2), QTime(9, 30), QTimeZone::utc());
    Conversation chat{QUuid::createUuid(), "Plans a/b", {}, created, created.addSecs(90)};
    // The empty second message tells the formats apart: Markdown leaves it out, while JSON keeps
    // it and so holds four messages.
    chat.messages = {
        ChatMessage{.content = "\nWhat should I pack\nfor the Alps?", .isUser = true, .timestamp = created},
        ChatMessage{.content = "", .isUser = false, .timestamp = created},
        ChatMessage{.content = "Bring layers and sturdy boots.", .isUser = false, .timestamp = created.addSecs(5),
                    .modelId = QString("m1")},
        ChatMessage{.content = "Rate limited", .isUser = false, .timestamp = created.addSecs(9), .isError = true},
    };
    return chat;
}

// Returns the trimmed output, or a text starting with "failed: ", so a caller's comparison fails
// with the program's own error in view. A program that cannot start, runs past 60 seconds or exits
// with another code than 0 ends up there.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return "failed: " + QString::fromUtf8(process.readAllStandardError());
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// Prepares an export and saves it into `folder` under the name offered; the path written.
QString exportTo(ShareChatExporter &exporter, ShareChatExporter::Format format, const QString &folder)
{
    // Both spies must exist before prepare(), or a signal sent during a call would be missed and
    // the wait would run out.
    QSignalSpy wanted(&exporter, &ShareChatExporter::saveLocationWanted);
    QSignalSpy saved(&exporter, &ShareChatExporter::saved);
    // Either may be told at once when the worker was quicker than the call's return.
    exporter.prepare(format);
    // Gives up after 20 seconds with an empty path, which callers see as a wrong file name or an
    // empty result.
    if (!QTest::qWaitFor([&] { return !wanted.isEmpty(); }, 20000))
        return {};
    // The first argument of the first signal is the file name offered, here joined to the folder
    // as a user accepting it would.
    exporter.saveTo(QUrl::fromLocalFile(folder + "/" + wanted.first().first().toString()));
    if (!QTest::qWaitFor([&] { return !saved.isEmpty(); }, 20000))
        return {};
    return saved.first().first().toString();
}

} // namespace

// The share sheet's copy of its chat, its exports read by real programs, and its short feedback.
class ShareChatTest : public QObject {
    Q_OBJECT
private slots:
    void previewAndClipboardTextOfTheChat()
    {
        ShareChatExporter exporter;
        exporter.setConversation(sharedChat());
        QCOMPARE(exporter.title(), QString("Plans a/b"));
        // The prompt keeps its leading line break. In the Markdown below, that same break makes
        // the blank line after "You", which the Assistant entries lack.
        QCOMPARE(exporter.firstUserPrompt(), QString("\nWhat should I pack\nfor the Alps?"));
        QCOMPARE(exporter.markdown(), QString("# Plans a/b\n\n**You**\n\nWhat should I pack\nfor the Alps?\n\n"
                                              "**Assistant**\nBring layers and sturdy boots.\n\n"
                                              "**Assistant**\nRate limited\n"));
        // With the only user message gone, the prompt falls back to the chat's title.
        Conversation unanswered = sharedChat();
        unanswered.messages.removeFirst();
        exporter.setConversation(unanswered);
        QCOMPARE(exporter.firstUserPrompt(), QString("Plans a/b"));
    }

    void theSheetKeepsTheChatAsItWasWhenOpened()
    {
        ChatStoreFixture store;
        const Conversation chat = sharedChat();
        store.vm().setConversations({chat});
        ShareChatExporter exporter;
        // The exporter is given only an id below, so the view model must be set and already hold
        // the chat.
        exporter.setViewModel(&store.vm());
        exporter.setConversationId(JsonFields::uuidText(chat.id));
        // Renames the chat in the store only; the exporter must go on showing the copy it took.
        store.vm().renameConversation(chat.id, "Renamed later");
        QCOMPARE(exporter.title(), QString("Plans a/b"));
    }

    void markdownExportReadsAsMarkdown()
    {
        const QString cmark = QStandardPaths::findExecutable("cmark-gfm");
        if (cmark.isEmpty())
            QSKIP("cmark-gfm is not installed (scripts/setup installs it)");
        QTemporaryDir folder;
        ShareChatExporter exporter;
        exporter.setConversation(sharedChat());
        const QString path = exportTo(exporter, ShareChatExporter::Format::Markdown, folder.path());
        // A slash cannot stand in a file name, so "a/b" becomes "a-b" here, while the heading
        // inside the file keeps it.
        QCOMPARE(QFileInfo(path).fileName(), QString("Plans a-b.md"));
        const QString html = run(cmark, {path});
        QVERIFY2(html.startsWith("<h1>Plans a/b</h1>"), qPrintable(html));
        QCOMPARE(html.count("<strong>You</strong>"), 1);
        // Two, not three: the reply and the error line each get a heading, the empty message none.
        QCOMPARE(html.count("<strong>Assistant</strong>"), 2);
        for (const char *text : {"What should I pack\nfor the Alps?", "Bring layers and sturdy boots.", "Rate limited"})
            QVERIFY2(html.contains(QString::fromUtf8(text)), text);
        QVERIFY(!exporter.failure());
    }

    void jsonExportReadsAsJsonAndImportsBack()
    {
        QTemporaryDir folder;
        ShareChatExporter exporter;
        const Conversation chat = sharedChat();
        exporter.setConversation(chat);
        const QString path = exportTo(exporter, ShareChatExporter::Format::Json, folder.path());
        QCOMPARE(QFileInfo(path).fileName(), QString("Plans a-b.json"));

        // Every object's keys come in sorted order and the dates read as ISO 8601.
        const QString check = R"(
import json, sys
from datetime import datetime
def sorted_keys(value):
    if isinstance(value, dict):
        return list(value) == sorted(value) and all(sorted_keys(v) for v in value.values())
    if isinstance(value, list):
        return all(sorted_keys(v) for v in value)
    return True
chat = json.load(open(sys.argv[1], encoding="utf-8"))
dates = [chat["createdAt"], chat["updatedAt"]] + [m["timestamp"] for m in chat["messages"]]
for d in dates:
    datetime.fromisoformat(d.replace("Z", "+00:00"))
print(sorted_keys(chat), chat["title"], len(chat["messages"]), chat["messages"][2]["content"])
)";
        // With -c, the path arrives as sys.argv[1]. Python keeps the keys in file order, so
        // comparing them with their sorted list tests the file itself. A date that does not parse
        // raises an error, which run() turns into a "failed: " text.
        QCOMPARE(run("python3", {"-c", check, path}), QString("True Plans a/b 4 Bring layers and sturdy boots."));

        // A fresh store, so the imported chat is counted as added and is the only one there.
        ChatStoreFixture store;
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const ChatsFile::ImportResult imported = store.import(file.readAll());
        QCOMPARE(imported.added, 1);
        QCOMPARE(store.vm().conversations().size(), 1);
        // Compares whole chats, not just titles, after the way out through JSON and back in.
        QCOMPARE(store.vm().conversations().first(), chat);
    }

    void aFailedWriteIsShownAndTheNextSaveClearsIt()
    {
        QTemporaryDir folder;
        ShareChatExporter exporter;
        exporter.setConversation(sharedChat());
        // The two steps are made by hand here because exportTo() would save under the offered name
        // in a folder that exists.
        QSignalSpy wanted(&exporter, &ShareChatExporter::saveLocationWanted);
        exporter.prepare(ShareChatExporter::Format::Markdown);
        QTRY_VERIFY_WITH_TIMEOUT(!wanted.isEmpty(), 20000);
        exporter.saveTo(QUrl::fromLocalFile(folder.path() + "/missing folder/chat.md"));
        QTRY_VERIFY_WITH_TIMEOUT(exporter.failure().has_value(), 20000);
        QVERIFY2(exporter.failure()->contains("chat.md"), qPrintable(*exporter.failure()));
        QVERIFY(!exporter.busy());
        // The missing folder must not be created on the way to a failed save.
        QVERIFY(!QFileInfo::exists(folder.path() + "/missing folder/chat.md"));

        // Uses the same exporter on purpose: the failure it still holds must be gone once a save
        // succeeds.
        QVERIFY(!exportTo(exporter, ShareChatExporter::Format::Markdown, folder.path()).isEmpty());
        QVERIFY(!exporter.failure());
    }

    void soonMovesBetweenTargetsAndClears()
    {
        ComingSoonFlash soon;
        // No event loop runs between the two calls, so the first one's reset cannot come before
        // the target is checked.
        soon.flash("X");
        soon.flash("LinkedIn");
        QCOMPARE(soon.target(), QString("LinkedIn"));
        // The reset the "X" click queued clears it, whichever target shows "Soon" then.
        QTRY_COMPARE(soon.target(), QString());
    }
};

OVRI_TEST(ShareChatTest);
#include "tst_sharechat.moc"

/*
 * Checks how chats and projects are kept: what is written, what survives a restart, and what
 * happens when stored data is old, damaged or still being read. A test typically seeds raw bytes
 * or works through the view model, then calls restart() on the fixture and asks vm() again for the
 * view model that reads the stored data afresh. The tests of unreadable data compare the stored
 * value, the copies in the Recovered folder and the notice for the user. Tests of loading pass
 * false to restart(), which lets them act before the chats are read.
 */
#include "ChatStoreFixture.h"
#include "support/RealisticChats.h"
#include "agent/ConfirmationGates.h"
#include "app/AlwaysAllowStore.h"
#include "support/FileSizeLimit.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <unistd.h>

// Plays the part of the send pipeline, which sets this private state.
class ChatViewModelTestAccess {
public:
    // The setter is private, so ChatViewModel has to name this class as a friend; renaming the
    // class here alone breaks the build. With the token in place, a test can watch a send being
    // cancelled without running one.
    static void startSend(ChatViewModel &vm, const CancellationToken &task) { vm.setGenerationTask(task); }
};

class ChatStoreTest : public QObject {
    Q_OBJECT
private slots:
    void firstStartWritesNothing()
    {
        ChatStoreFixture f;
        QVERIFY(f.vm().conversations().isEmpty());
        QVERIFY(f.vm().projects().isEmpty());
        QCOMPARE(f.vm().currentConversationId(), std::nullopt);
        // None of these ids exists and the new chat is empty, so there is nothing worth storing.
        // An empty list may have been written for the chats, but the projects key must stay
        // absent.
        f.vm().togglePinned(QUuid::createUuid());
        f.vm().renameConversation(QUuid::createUuid(), "x");
        f.vm().startNewChat();
        f.vm().selectConversation(QUuid::createUuid());
        QVERIFY(f.vm().conversations().isEmpty());
        QVERIFY(f.stored(conversationsKey).isNull() || f.storedArray(conversationsKey).isEmpty());
        QVERIFY(f.stored(projectsKey).isNull());
    }

    void operationsSurviveARestart()
    {
        ChatStoreFixture f;
        ChatViewModel &vm = f.vm();
        // The title comes from this message, with its outer spaces dropped and its line break
        // turned into one space. The chat exists from the first send on, which is why the current
        // id can be dereferenced below.
        send(vm, "  First line\nsecond line  ");
        vm.appendMessage(replyMessage("An answer"));
        vm.saveMessages();
        const QUuid first = *vm.currentConversationId();
        QCOMPARE(vm.conversations().size(), 1);
        QCOMPARE(vm.conversations().first().title, QStringLiteral("First line second line"));

        vm.togglePinned(first);
        const Project work = vm.createProject("  Work ");
        QCOMPARE(work.name, QStringLiteral("Work"));
        // A name of nothing but white space falls back to a fixed one, while a blank rename,
        // further down, is ignored and leaves the old name.
        QCOMPARE(vm.createProject(" \n ").name, QStringLiteral("Untitled project"));
        vm.renameProject(work.id, "Work stuff");

        vm.startNewChat(work.id);
        QVERIFY(vm.messages().isEmpty());
        send(vm, "Filed chat");
        const QUuid filed = *vm.currentConversationId();
        QCOMPARE(find(vm.conversations(), filed)->projectId, work.id);
        vm.renameConversation(filed, "  Renamed  ");
        vm.renameConversation(filed, "   ");
        QCOMPARE(find(vm.conversations(), filed)->title, QStringLiteral("Renamed"));

        // Both lists are copied before the restart and compared whole, so a field that is lost or
        // changed on the way to disk and back fails here without being named.
        const QList<Conversation> conversations = vm.conversations();
        const QList<Project> projects = vm.projects();
        f.restart();
        QCOMPARE(f.vm().conversations(), conversations);
        QCOMPARE(f.vm().projects(), projects);
        QVERIFY(f.vm().messages().isEmpty()); // always starts on a new chat
        QCOMPARE(f.vm().currentConversationId(), std::nullopt);
        QCOMPARE(idsOf(f.vm().pinnedConversations()), QList<QUuid>{first});
        QCOMPARE(idsOf(f.vm().conversations(work.id)), QList<QUuid>{filed});
    }

    void titles_data()
    {
        QTest::addColumn<QList<ChatMessage>>("messages");
        QTest::addColumn<QString>("title");
        const QString sixty = QString(60, QLatin1Char('a'));
        // Man, joiner, woman, joiner, girl: five code points and eight UTF-16 units that a reader
        // sees as one character. 43 of them are 344 units, and the title must keep 42 whole
        // families, 336 units, before the ellipsis. Cutting after 42 units would keep five
        // families and a broken sixth.
        const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467"); // one character
        QTest::newRow("empty") << QList<ChatMessage>{} << "New chat";
        // The limit is 42 characters before the ellipsis: 60 letters become 42 and the ellipsis,
        // while exactly 42 pass unchanged.
        QTest::newRow("60 characters") << QList<ChatMessage>{userMessage(sixty)} << QString(42, QLatin1Char('a')) + QChar(0x2026);
        QTest::newRow("42 characters") << QList<ChatMessage>{userMessage(sixty.left(42))} << sixty.left(42);
        QTest::newRow("43 emoji") << QList<ChatMessage>{userMessage(family.repeated(43))} << family.repeated(42) + QChar(0x2026);
        // User text wins over an earlier reply, and an empty user message is passed over. A reply
        // gives the title when no user message has text.
        QTest::newRow("first user text wins") << QList<ChatMessage>{replyMessage("Hi"), userMessage(""), userMessage("Question")} << "Question";
        QTest::newRow("no user text") << QList<ChatMessage>{replyMessage("Welcome\nback"), userMessage("")} << "Welcome back";
        QTest::newRow("no text") << QList<ChatMessage>{replyMessage(""), userMessage("")} << "New chat";
        // An error is held as a message that is not the user's, like a reply, but must not give a
        // title, even where it comes before a real reply.
        const ChatMessage error{.content = "Add your key", .isUser = false, .isError = true};
        QTest::newRow("only an error") << QList<ChatMessage>{error} << "New chat";
        QTest::newRow("an error before a reply") << QList<ChatMessage>{error, replyMessage("Welcome")} << "Welcome";
        QTest::newRow("CR LF line ends") << QList<ChatMessage>{userMessage("Fix this\r\nplease\r\n")} << "Fix this please";
        QTest::newRow("lone CR line ends") << QList<ChatMessage>{userMessage("one\rtwo")} << "one two";
        QTest::newRow("only spaces") << QList<ChatMessage>{userMessage(" \n ")} << "New chat";
    }

    void titles()
    {
        QFETCH(QList<ChatMessage>, messages);
        QFETCH(QString, title);
        QCOMPARE(ChatViewModel::deriveTitle(messages), title);
    }

    // The title "New chat" doubles as a mark that the chat has no title of its own yet: a save
    // that finds it derives the title again. Another title, such as "Mine", is kept. Renaming a
    // chat to "New chat" therefore hands its title back to the derivation, which takes the first
    // user text, "Now with text", and not the later "more".
    void newChatTitleIsDerivedAgainAtTheNextSave()
    {
        ChatStoreFixture f;
        ChatViewModel &vm = f.vm();
        vm.appendMessage(replyMessage(""));
        vm.saveMessages();
        const QUuid id = *vm.currentConversationId();
        QCOMPARE(vm.conversations().first().title, QStringLiteral("New chat"));
        send(vm, "Now with text");
        QCOMPARE(vm.conversations().first().title, QStringLiteral("Now with text"));
        vm.renameConversation(id, "Mine");
        send(vm, "more");
        QCOMPARE(vm.conversations().first().title, QStringLiteral("Mine"));
        vm.renameConversation(id, "New chat");
        vm.saveMessages();
        QCOMPARE(vm.conversations().first().title, QStringLiteral("Now with text"));
    }

    void unknownIdsChangeAndWriteNothing()
    {
        ChatStoreFixture f;
        // The seeded bytes are compared as they are, so a rewrite of the same chats in another
        // JSON form would be noticed as well.
        const QByteArray before = storeForm({storedChat("a", "2024-01-01T00:00:00Z")});
        f.seed(conversationsKey, before);
        QSignalSpy changes(&f.vm(), &ChatViewModel::conversationsChanged);
        f.vm().togglePinned(QUuid::createUuid());
        f.vm().renameConversation(QUuid::createUuid(), "b");
        f.vm().renameProject(QUuid::createUuid(), "b");
        QCOMPARE(changes.count(), 0);
        QCOMPARE(f.stored(conversationsKey), before);
    }

    void deletingAProjectUnfilesItsChats()
    {
        ChatStoreFixture f;
        ChatViewModel &vm = f.vm();
        const Project project = vm.createProject("P");
        vm.startNewChat(project.id);
        send(vm, "in project");
        vm.startNewChat(project.id); // saves the chat it leaves; a new chat waits to be filed in the project
        const Conversation before = vm.conversations().first();
        vm.deleteProject(project.id);
        QVERIFY(vm.projects().isEmpty());
        const Conversation after = vm.conversations().first();
        QCOMPARE(after.projectId, std::nullopt);
        // Losing its project is not an edit of the chat: the date stays, and with it the chat's
        // place in a history sorted by date.
        QCOMPARE(after.updatedAt, before.updatedAt);
        QCOMPARE(idsOf(vm.unfiledConversations()), QList<QUuid>{before.id});
        // The waiting new chat is saved unfiled, not into the deleted project.
        send(vm, "after delete");
        QCOMPARE(find(vm.conversations(), *vm.currentConversationId())->projectId, std::nullopt);
        f.restart();
        QCOMPARE(f.vm().unfiledConversations().size(), 2);
    }

    // One chat is filed, one is unfiled and pinned, one is unfiled and open. A pin does not
    // protect a chat: deleting the unfiled chats takes the last two and resets the view. The draft
    // in the composer survives this, unlike a switch to another chat, which empties it.
    void deletingChats()
    {
        ChatStoreFixture f;
        ChatViewModel &vm = f.vm();
        const Project project = vm.createProject("P");
        vm.startNewChat(project.id);
        send(vm, "filed");
        const QUuid filed = *vm.currentConversationId();
        vm.startNewChat();
        send(vm, "pinned");
        vm.togglePinned(*vm.currentConversationId());
        vm.startNewChat();
        send(vm, "open");
        vm.setInputText("draft");

        vm.deleteConversation(QUuid::createUuid()); // unknown: still writes the unchanged list
        QCOMPARE(vm.conversations().size(), 3);
        vm.deleteAllUnfiledConversations();
        QCOMPARE(idsOf(vm.conversations()), QList<QUuid>{filed});
        QVERIFY(vm.messages().isEmpty()); // the open chat was unfiled: reset
        QCOMPARE(vm.currentConversationId(), std::nullopt);
        QCOMPARE(vm.inputText(), QStringLiteral("draft")); // the composer stays

        vm.selectConversation(filed);
        vm.deleteConversation(filed);
        QVERIFY(vm.conversations().isEmpty());
        QVERIFY(vm.messages().isEmpty());
        f.restart();
        QVERIFY(f.vm().conversations().isEmpty());
        QCOMPARE(f.vm().projects().size(), 1);
    }

    void deletedChatsTakeTheirApprovalsAlong()
    {
        using Kind = ApprovedConversations::Kind;
        ChatStoreFixture f;
        ChatViewModel &vm = f.vm();
        const Project project = vm.createProject("P");
        vm.startNewChat(project.id);
        send(vm, "filed");
        const QUuid filed = *vm.currentConversationId();
        vm.startNewChat();
        send(vm, "unfiled");
        const QUuid unfiled = *vm.currentConversationId();
        ApprovedConversations &approvals = vm.confirmationGates().approvals();
        for (const QUuid &chat : {filed, unfiled}) {
            approvals.add(Kind::run, chat);
            approvals.add(Kind::desktop, chat);
        }
        // The export has to be taken before the deletion, since it later brings the unfiled chat
        // back under its old id. That id is the reason why an approval left behind would count
        // again. The filed chat is in the export too, but it is still in the list, so the import
        // adds one chat and leaves the approvals of the filed one alone.
        const QByteArray exported = *vm.exportAllConversationsJSON();

        vm.deleteAllUnfiledConversations();
        QVERIFY(!approvals.contains(Kind::run, unfiled) && !approvals.contains(Kind::desktop, unfiled));
        QVERIFY(approvals.contains(Kind::run, filed) && approvals.contains(Kind::desktop, filed));

        // A chat brought back by an import is asked again, even where an earlier version left its approval behind.
        approvals.add(Kind::desktop, unfiled);
        QCOMPARE(f.import(exported).added, 1);
        QVERIFY(!approvals.contains(Kind::run, unfiled) && !approvals.contains(Kind::desktop, unfiled));
        QVERIFY(approvals.contains(Kind::run, filed));
    }

    void switchingChats()
    {
        ChatStoreFixture f;
        ChatViewModel &vm = f.vm();
        send(vm, "first");
        const QUuid first = *vm.currentConversationId();
        vm.startNewChat();
        send(vm, "second");
        const QUuid second = *vm.currentConversationId();
        QList<Conversation> list = vm.conversations();
        // The chats are set back three days, so a save that touches one shows as a newer date
        // whatever the resolution of the clock.
        const QDateTime old = QDateTime::currentDateTimeUtc().addDays(-3);
        for (Conversation &c : list)
            c.updatedAt = old;
        list[0].hasUnread = true;
        vm.setConversations(list);

        // Selecting the open chat does nothing: no save, no new date.
        vm.selectConversation(second);
        QCOMPARE(find(vm.conversations(), second)->updatedAt, old);

        vm.setInputText("draft");
        // Selecting another chat does several things at once: it saves the chat it leaves, shows
        // the messages of the chosen one, empties the composer and clears the unread mark. The
        // restart at the end shows that the cleared mark was stored as well.
        vm.selectConversation(first);
        QCOMPARE(vm.messages(), find(vm.conversations(), first)->messages);
        QCOMPARE(vm.inputText(), QString());
        QVERIFY(!find(vm.conversations(), first)->hasUnread); // marked read
        // The chat left behind moves to the top of the history.
        QVERIFY(find(vm.conversations(), second)->updatedAt > old);
        QCOMPARE(vm.sortedConversations().first().id, second);

        // A new chat left without typing leaves no trace.
        vm.startNewChat();
        vm.selectConversation(second);
        QCOMPARE(vm.conversations().size(), 2);
        f.restart();
        QVERIFY(!find(f.vm().conversations(), first)->hasUnread);
    }

    // A chat the user is not reading holds its text compressed, and reads, saves and opens as before.
    // Every text comes back code unit for code unit, whatever form it is held in: compressed once the chat is
    // left or read from disk, written again from that form, exported and imported.
    void aChatTheUserLeftKeepsItsTextCompressed_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("compresses");
        const QString prose = QStringLiteral("A long answer, with **markdown**, `code` and émojis 😀.\n").repeated(20);
        const QChar mark(0xFEFF);
        QTest::addRow("prose") << prose << true;
        QTest::addRow("byte order mark first") << mark + prose << true;
        // A text without escapes is read from its bytes as they are, where a mark first is easily dropped.
        QTest::addRow("byte order mark first, nothing escaped")
            << mark + QStringLiteral("A long answer on one line, with émojis 😀. ").repeated(20) << true;
        QTest::addRow("two byte order marks first") << QString(2, mark) + prose + mark << true;
        QTest::addRow("NUL first") << QChar(0) + prose + QChar(0) << true;
        // UTF-8 cannot carry half a surrogate pair: such a text is kept as it is.
        QTest::addRow("lone surrogates") << QChar(0xDC00) + prose + QChar(0xD800) << false;
    }
    void aChatTheUserLeftKeepsItsTextCompressed()
    {
        QFETCH(QString, answer);
        QFETCH(bool, compresses);
        ChatStoreFixture f;
        ChatViewModel &vm = f.vm();
        vm.appendMessage(userMessage("A question"));
        vm.appendMessage(replyMessage(answer));
        vm.saveMessages();
        const QUuid chat = *vm.currentConversationId();
        // The open chat keeps its plain text even after a save; leaving the chat is what
        // compresses it.
        QVERIFY(!find(vm.conversations(), chat)->messages.at(1).content.isCompressed());

        // Expects that the chat is not open and leaves it so through the startNewChat() at its
        // end, which is why it can run again after each restart. Its parameter hides the outer
        // fixture, so the importing one can be checked too. A failed QCOMPARE returns from the
        // lambda alone: the test is marked as failed but goes on.
        const auto checkLeft = [&](ChatStoreFixture &f) {
            ChatViewModel &vm = f.vm();
            const QList<ChatMessage> kept = find(vm.conversations(), chat)->messages;
            QCOMPARE(kept.at(1).content.isCompressed(), compresses);
            QCOMPARE(kept.at(1).content.text(), answer);
            QCOMPARE(kept.at(0).content.text(), QStringLiteral("A question"));
            // What is stored is the text itself and not its compressed form, so the format on disk
            // does not depend on how memory holds the text.
            QCOMPARE(f.storedArray(conversationsKey).at(0)["messages"][1]["content"].toString(), answer);
            // Opened again, its rows hold the text as it is.
            vm.selectConversation(chat);
            QCOMPARE(vm.messages(), kept);
            QVERIFY(!vm.messages().at(1).content.isCompressed());
            QCOMPARE(vm.messages().at(1).content.text(), answer);
            vm.startNewChat();
        };
        vm.startNewChat();
        checkLeft(f);
        // Read from disk at the next start, written again from its compressed form, and imported.
        for (const QString &title : {QStringLiteral("Renamed"), QStringLiteral("Renamed again")}) {
            f.restart();
            checkLeft(f);
            // The new title makes the chat be written again while its text is held compressed, and
            // the next restart reads that result. Two titles give two such rounds.
            f.vm().renameConversation(chat, title);
        }
        f.restart();
        checkLeft(f);
        ChatStoreFixture other;
        QCOMPARE(other.import(*f.vm().exportAllConversationsJSON()).added, 1);
        checkLeft(other);
        other.restart();
        checkLeft(other);
    }

    void olderSingleChatConversion_data()
    {
        QTest::addColumn<QByteArray>("older");
        QTest::addColumn<bool>("withConversations");
        QTest::addColumn<int>("expectedConversations");
        QTest::addColumn<bool>("olderKeyStays");

        // The dates are fixed and differ, so the test can tell that the creation date is taken
        // from the first message and the last change from the third.
        const QList<ChatMessage> three{
            ChatMessage{.content = "Hello there", .isUser = true, .timestamp = QDateTime::fromString("2023-01-01T10:00:00Z", Qt::ISODate)},
            ChatMessage{.content = "Hi", .timestamp = QDateTime::fromString("2023-01-01T10:00:05Z", Qt::ISODate)},
            ChatMessage{.content = "Bye", .isUser = true, .timestamp = QDateTime::fromString("2023-01-02T08:00:00Z", Qt::ISODate)},
        };
        const QByteArray threeJson = JsonFields::encodeList(three, DateForm::SecondsSince2001, QJsonDocument::Compact);
        QJsonArray broken = QJsonDocument::fromJson(threeJson).array();
        // toObject() gives a copy, so the changed object has to be put back into the array. With
        // the field missing from one message of three, the conversion gives up on the whole list
        // instead of dropping that message.
        QJsonObject first = broken.at(0).toObject();
        first.remove("attachments");
        broken[0] = first;

        // The older key goes away in one case alone, when its messages were turned into a chat. An
        // empty list, an existing list of conversations and a message that cannot be decoded each
        // leave it in place.
        QTest::newRow("three messages") << threeJson << false << 1 << false;
        QTest::newRow("empty list") << QByteArray("[]") << false << 0 << true;
        QTest::newRow("conversations exist") << threeJson << true << 1 << true;
        QTest::newRow("message without attachments") << QJsonDocument(broken).toJson(QJsonDocument::Compact) << false << 0 << true;
    }

    void olderSingleChatConversion()
    {
        QFETCH(QByteArray, older);
        QFETCH(bool, withConversations);
        QFETCH(int, expectedConversations);
        QFETCH(bool, olderKeyStays);
        ChatStoreFixture f;
        const Conversation existing = storedChat("existing", "2024-01-01T00:00:00Z");
        if (withConversations)
            f.seed(conversationsKey, storeForm({existing}));
        f.seed(QStringLiteral("chat_messages"), older);

        QCOMPARE(f.vm().conversations().size(), expectedConversations);
        QCOMPARE(f.defaults().contains("chat_messages"), olderKeyStays);
        QVERIFY(f.vm().messages().isEmpty());
        if (withConversations) {
            QCOMPARE(f.vm().conversations().first(), existing);
        } else if (expectedConversations == 1) {
            const Conversation converted = f.vm().conversations().first();
            QCOMPARE(converted.title, QStringLiteral("Hello there"));
            QCOMPARE(converted.messages.size(), 3);
            QCOMPARE(converted.createdAt, converted.messages.first().timestamp);
            QCOMPARE(converted.updatedAt, converted.messages.last().timestamp);
            QVERIFY(!converted.hasUnread && !converted.projectId && !converted.isPinned);
            // The older key is gone by now, so after this restart the chat has to come from the
            // new list. The comparison covers its id too: a second conversion could not pass for
            // the first.
            f.restart();
            QCOMPARE(f.vm().conversations().first(), converted);
        }
    }

    void olderSingleChatStaysWhenItsConversionCannotBeWritten()
    {
        ChatStoreFixture f;
        const QByteArray older = JsonFields::encodeList(QList<ChatMessage>{userMessage("kept")}, DateForm::SecondsSince2001,
                                                        QJsonDocument::Compact);
        // An older installation left its single chat, and no file may grow past a few bytes now: the
        // converted list cannot be written.
        QFile olderFile(f.defaults().folder() + "/chat_messages.json");
        // The file is written by hand and before the limit is set: the older chat is longer than
        // the 16 bytes allowed afterwards, so in the other order the test's own write would fail.
        QVERIFY(olderFile.open(QIODevice::WriteOnly) && olderFile.write(older) == older.size());
        olderFile.close();
        FileSizeLimit limit(16);
        f.restart();
        QCOMPARE(f.vm().conversations().size(), 1); // shown in this session
        // The older value may go only once the converted list is on disk. The wait lets the
        // failing write come to its end before the check; looking sooner could miss a removal that
        // follows it. Both the value and its file must still be there.
        f.vm().waitForPendingWrites();
        QCOMPARE(f.defaults().data("chat_messages"), older);
        QVERIFY(QFile::exists(f.defaults().folder() + "/chat_messages.json"));
    }

    void unreadableListIsKeptAside()
    {
        ChatStoreFixture f;
        const QByteArray unreadable = "[{\"id\": \"not a conversation\"";
        f.seed(conversationsKey, unreadable);

        QVERIFY(f.vm().conversations().isEmpty());
        const QString notice = f.vm().storedDataNotice().value_or(QString());
        QVERIFY2(notice.startsWith("Your saved chats could not be read. They were kept unchanged in "), qPrintable(notice));
        const QStringList kept = QDir(f.dataFolder() + "/Recovered").entryList(QDir::Files);
        QCOMPARE(kept.size(), 1);
        QVERIFY(kept.first().startsWith("tavo_conversations-"));
        const QString keptPath = f.dataFolder() + "/Recovered/" + kept.first();
        QVERIFY(notice.contains(keptPath));

        // Saving replaces the stored value only after the copy exists, and never touches the copy.
        send(f.vm(), "new chat");
        // One chat, the new one: the unreadable value has given way to it. That is allowed because
        // a copy exists; the next test covers the case where none could be made.
        QCOMPARE(f.storedArray(conversationsKey).size(), 1);
        f.restart();
        QCOMPARE(f.vm().conversations().size(), 1);
        QCOMPARE(f.vm().storedDataNotice(), std::nullopt); // told once
        QFile copy(keptPath);
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), unreadable);
        f.vm().dismissStoredDataNotice();
    }

    void unreadableListThatCannotBeKeptAsideIsLeftAndTold()
    {
        ChatStoreFixture f;
        QDir().mkpath(f.dataFolder());
        QFile blocker(f.dataFolder() + "/Recovered"); // a file where the folder of copies would go
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QByteArray unreadable = "[{\"id\": 1}";
        f.seed(conversationsKey, unreadable);

        const QString notice = f.vm().storedDataNotice().value_or(QString());
        QVERIFY2(notice.startsWith("Your saved chats could not be read, and no copy of them could be made in "),
                 qPrintable(notice));
        send(f.vm(), "new chat");
        // With no copy made, the stored bytes are the last trace of the old chats, so the send
        // before this must not replace them.
        QCOMPARE(f.stored(conversationsKey), unreadable);
    }

    // One chat of the list that cannot be copied aside stays in the list's value, and the others are saved.
    void anUnreadableChatThatCannotBeKeptAsideStaysInTheList()
    {
        ChatStoreFixture f;
        QDir().mkpath(f.dataFolder());
        QFile blocker(f.dataFolder() + "/Recovered");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const Conversation good = storedChat("good", "2024-01-01T00:00:00Z");
        // The list holds one readable chat and one object that is valid JSON but no chat, as its
        // id is a number and its other fields are missing. The damage is thus limited to one
        // entry.
        QJsonArray list = QJsonDocument::fromJson(storeForm({good})).array();
        list.append(QJsonObject{{"id", 1}});
        const QByteArray older = QJsonDocument(list).toJson(QJsonDocument::Compact);
        f.seed(conversationsKey, older);

        QCOMPARE(f.vm().conversations(), QList<Conversation>{good});
        const QString notice = f.vm().storedDataNotice().value_or(QString());
        QVERIFY2(notice.startsWith("Some of your saved chats could not be read, and no copy of them could be made in "),
                 qPrintable(notice));
        f.vm().waitForPendingWrites();
        // The older value keeps the chat that could not be read, alone: the other is in the files now.
        QCOMPARE(f.defaults().data(conversationsKey), QByteArray(R"([{"id":1}])"));

        // With the blocking file gone, the next start can copy the leftover entry aside. Nothing
        // then remains in the older value, so its key is removed, while the good chat comes back
        // from its own files.
        QVERIFY(QFile::remove(f.dataFolder() + "/Recovered"));
        f.restart();
        QCOMPARE(f.vm().conversations(), QList<Conversation>{good});
        f.vm().waitForPendingWrites();
        QVERIFY(!f.defaults().contains(conversationsKey));
        QCOMPARE(QDir(f.dataFolder() + "/Recovered").entryList(QDir::Files).size(), 1);
    }

    // The same value found unreadable at every start is copied aside and told once, not at every start.
    void anUnreadableValueIsKeptAsideOnce()
    {
        ChatStoreFixture f;
        f.seed(conversationsKey, "[{\"id\": 1}]");
        QVERIFY(f.vm().storedDataNotice().has_value());
        // The value is still in place after the first start, so each of these starts finds it
        // again. It has to be recognised as already copied, with neither a second file nor a
        // second notice. What counts is the value and not the key, as the seed with another id
        // below shows.
        for (int start = 0; start < 2; ++start) {
            f.restart();
            QCOMPARE(f.vm().storedDataNotice(), std::nullopt);
            QCOMPARE(QDir(f.dataFolder() + "/Recovered").entryList(QDir::Files).size(), 1);
        }
        f.seed(conversationsKey, "[{\"id\": 2}]"); // another value is another copy
        QVERIFY(f.vm().storedDataNotice().has_value());
        QCOMPARE(QDir(f.dataFolder() + "/Recovered").entryList(QDir::Files).size(), 2);
    }

    // A chat list that is there but cannot be read is said so, not taken for "no chats", and nothing
    // written later replaces it.
    void anUnreadableChatListIsToldAndLeftAlone_data()
    {
        QTest::addColumn<bool>("folderInItsPlace");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a folder where the list belongs") << true << "Is a directory";
        QTest::newRow("a file that may not be read") << false << "Permission denied";
    }

    void anUnreadableChatListIsToldAndLeftAlone()
    {
        QFETCH(bool, folderInItsPlace);
        QFETCH(QString, reason);
        if (!folderInItsPlace && ::geteuid() == 0)
            QSKIP("root reads every file; the folder row shows the same path");
        ChatStoreFixture f;
        send(f.vm(), "stored");
        const QString listPath = f.defaults().folder() + "/tavo_conversations/index.json";
        // The restart and the wait come before the bytes are read, so that the remembered state is
        // the one after the last write and not one that a late write could still change.
        f.restart();
        const QByteArray stored = [&] {
            f.vm().waitForPendingWrites();
            QFile file(listPath);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        if (folderInItsPlace) {
            QVERIFY(QFile::remove(listPath));
            // The subfolder keeps the folder from being empty, so a plain rmdir cannot remove it.
            // Finding the subfolder at the end shows that nothing took the folder's place.
            QVERIFY(QDir().mkpath(listPath + "/inside"));
        } else {
            QVERIFY(QFile::setPermissions(listPath, QFileDevice::Permissions()));
        }

        f.restart();
        QVERIFY(f.vm().conversations().isEmpty());
        const QString notice = f.vm().storedDataNotice().value_or(QString());
        QVERIFY2(notice.startsWith("Your saved chats could not be read: " + reason + ". They were left unchanged in "),
                 qPrintable(notice));
        // A send is what would normally rewrite the list. Pending writes and the defaults are both
        // brought to an end before looking, since a background write that came later would go
        // unnoticed.
        send(f.vm(), "new chat");
        f.vm().waitForPendingWrites();
        f.defaults().flush();
        if (folderInItsPlace) {
            QVERIFY(QFileInfo(listPath + "/inside").isDir());
        } else {
            QVERIFY(QFile::setPermissions(listPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
            QFile file(listPath);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), stored);
        }
    }

    void unreadableProjectsAreKeptAsideToo()
    {
        ChatStoreFixture f;
        f.seed(projectsKey, "{not json");
        QVERIFY(f.vm().storedDataNotice()->contains("Your saved projects could not be read."));
        f.vm().createProject("new");
        QCOMPARE(f.storedArray(projectsKey).size(), 1);
        QCOMPARE(QDir(f.dataFolder() + "/Recovered").entryList(QDir::Files).size(), 1);
        f.vm().dismissStoredDataNotice();
        QCOMPARE(f.vm().storedDataNotice(), std::nullopt);
    }

    // Custom instructions that cannot be read at start are never written over, at start or by a later save:
    // a file cut short is copied aside first, one that cannot be read at all stays and takes no changes.
    void unreadableCustomInstructionsAreNeverWrittenOver_data()
    {
        QTest::addColumn<QString>("form");
        QTest::newRow("cut short") << "cut short";
        QTest::newRow("a folder in its place") << "folder";
        QTest::newRow("another user's") << "another user's";
    }
    void unreadableCustomInstructionsAreNeverWrittenOver()
    {
        QFETCH(QString, form);
        if (form == "another user's" && ::geteuid() == 0)
            QSKIP("root reads every file; the folder row leaves the value unreadable as root");
        ChatStoreFixture f;
        f.vm().setCustomInstructions("Always answer in Portuguese; I am a nurse");
        // The file has to be complete on disk before it is damaged: the restart writes the
        // instructions back, and flush() sees that through. Damage done sooner could be undone by
        // a write still under way.
        f.restart();
        QVERIFY(f.defaults().flush()); // the start wrote them back
        const QString path = f.defaults().folder() + "/custom_instructions.json";
        const QByteArray cut = "\"Always answer in Portug";
        if (form == "cut short") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(cut) == cut.size());
        } else if (form == "folder") {
            QVERIFY(QFile::remove(path) && QDir().mkpath(path + "/inside"));
        } else {
            QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
        }

        f.restart();
        QCOMPARE(f.vm().customInstructions(), QString());
        const QString notice = f.vm().storedDataNotice().value_or(QString());
        const QString recovered = f.dataFolder() + "/Recovered/";
        if (form == "cut short") {
            QVERIFY2(notice.startsWith("Your saved custom instructions could not be read. They were kept unchanged in "
                                       + recovered), qPrintable(notice));
            // Takes the path of the copy out of the notice: from the point where the Recovered
            // folder is named up to the first ".json" after it. section() drops its separator, so
            // the ending is put back.
            const QString copy = notice.mid(notice.indexOf(recovered)).section(".json", 0, 0) + ".json";
            QFile kept(copy);
            QVERIFY(kept.open(QIODevice::ReadOnly));
            QCOMPARE(kept.readAll(), cut);
            QCOMPARE(f.defaults().data("custom_instructions"), cut); // the start wrote nothing over it
            // A copy is kept: the user's next instructions are saved, and the copy is not made or told again.
            f.vm().setCustomInstructions("Short answers");
            f.restart();
            QCOMPARE(f.vm().customInstructions(), "Short answers");
            QCOMPARE(f.vm().storedDataNotice(), std::nullopt);
            // The other two rows have no copy to fall back on and expect the opposite from here
            // on: changes are not saved.
            return;
        }
        const QString reason = form == "folder" ? "Is a directory" : "Permission denied";
        QVERIFY2(notice.startsWith("Your saved custom instructions could not be read: " + reason
                                   + ". They were left unchanged in " + path + ", and changes to them are not saved."),
                 qPrintable(notice));
        f.vm().setCustomInstructions("Short answers");
        f.vm().waitForPendingWrites();
        f.defaults().flush();
        if (form == "folder") {
            QVERIFY(QFileInfo(path + "/inside").isDir());
        } else {
            QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            // The file holds a JSON string, so the quotes are part of its bytes. The words are
            // those from before the failed read, not "Short answers", which was set after it.
            QCOMPARE(file.readAll(), "\"Always answer in Portuguese; I am a nurse\"");
        }
        // Told at every start while it lasts; dismissed, it is not said again in this session.
        f.vm().dismissStoredDataNotice();
        QCOMPARE(f.vm().storedDataNotice(), std::nullopt);
    }

    void deleteAllDataEmptiesEverything()
    {
        ChatStoreFixture f;
        ChatViewModel &vm = f.vm();
        const Project project = vm.createProject("P");
        vm.startNewChat(project.id);
        send(vm, "x");
        vm.openWorkspace(QStringLiteral("index.html"));
        vm.deleteAllData();
        QVERIFY(vm.conversations().isEmpty() && vm.projects().isEmpty() && vm.messages().isEmpty());
        QCOMPARE(vm.currentConversationId(), std::nullopt);
        QVERIFY(!vm.isWorkspaceOpen());
        QCOMPARE(vm.selectedWorkspacePath(), std::nullopt);
        // The last chat was started in the project that is now deleted, so this send also checks
        // that the project is forgotten as the place for new chats. Finding one chat after the
        // restart shows that the deletion reached the disk.
        send(vm, "afterwards");
        QCOMPARE(vm.conversations().first().projectId, std::nullopt);
        f.restart();
        QCOMPARE(f.vm().conversations().size(), 1);
        QVERIFY(f.vm().projects().isEmpty());
    }

    void quittingWritesTheChatStillBeingEncoded()
    {
        // A chat saved just before the application quits is still being encoded in the background when
        // the quit comes; the quit waits for it and makes it durable.
        TestEnvironment env;
        // The text has to be large enough that the quit comes while it is still being encoded.
        // With a short one the write could be over before the quit, and the test would prove
        // nothing about waiting.
        constexpr int characters = 20'000'000;
        // A real quit ends the process, so it happens in a child program, which gets the number of
        // characters as its argument. This process looks at the files only after the child has
        // ended with code 0.
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + env.root() + "/no-bus"); // no keyring
        child.setProcessEnvironment(environment);
        child.start(CHAT_QUIT_CHILD, {QString::number(characters)});
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitCode(), 0);

        const auto defaults = env.openDefaults();
        // The files are read directly, without a view model that could convert or repair something
        // on the way. A failed read becomes an empty list and fails the size check before first()
        // is reached.
        const QList<Conversation> stored =
            ConversationFiles(*defaults, conversationsKey, env.dataHome() + "/Ovri").read().value_or(QList<Conversation>());
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().messages.first().content.text().size(), characters);
    }

    void chatsLoadOffTheMainThread()
    {
        ChatStoreFixture f;
        f.seed(conversationsKey, storeForm(RealisticChats::make(50, 4096)));
        f.restart(false);
        ChatViewModel &vm = f.vm();
        QVERIFY(vm.isLoadingConversations()); // the constructor returned before the chats were read
        QVERIFY(vm.areConversationsListed());  // from their summary, without their messages
        // make() has to give equal chats on each call, ids and dates included, because the seeded
        // list, the expected summaries and the expected loaded list come from three separate
        // calls.
        QCOMPARE(vm.conversations(), summariesOf(RealisticChats::make(50, 4096)));
        // The spies are connected before wait() runs the event loop. A signal that came earlier
        // would be missed, and the wait would run into its limit of 30 seconds.
        QSignalSpy loaded(&vm, &ChatViewModel::conversationsLoaded);
        QSignalSpy loading(&vm, &ChatViewModel::isLoadingConversationsChanged);
        QVERIFY(loaded.wait(30000));
        QCOMPARE(loading.size(), 1);
        QVERIFY(!vm.isLoadingConversations());
        QCOMPARE(vm.conversations(), RealisticChats::make(50, 4096));
    }

    void operationsWhileLoadingHappenInTheirOrder()
    {
        ChatStoreFixture f;
        const QUuid project = f.vm().createProject("Work").id;
        const Conversation unfiled = storedChat("Unfiled", "2025-01-01T10:00:00Z");
        const Conversation filed = storedChat("Filed", "2025-01-02T10:00:00Z", project);
        f.seed(conversationsKey, storeForm({unfiled, filed}));
        f.restart(false);
        ChatViewModel &vm = f.vm();
        QVERIFY(vm.isLoadingConversations());

        send(vm, "made while loading"); // a new chat, usable at once
        const QUuid early = *vm.currentConversationId();
        QCOMPARE(idsOf(vm.conversations()), (QList<QUuid>{unfiled.id, filed.id, early}));
        // This chat is renamed and then deleted with the other unfiled ones. The rename must not
        // bring it back when the stored chats come in.
        vm.renameConversation(unfiled.id, "Renamed before it showed");
        vm.togglePinned(filed.id);
        vm.deleteAllUnfiledConversations(); // takes the unfiled stored chat and the early one
        QCOMPARE(vm.currentConversationId(), std::nullopt);
        send(vm, "after the delete");
        const QUuid late = *vm.currentConversationId();
        vm.appendMessage(replyMessage("answer"));
        vm.saveMessages();
        // Nothing is written before the chats are shown.
        QCOMPARE(QJsonDocument::fromJson(f.conversationsOnDisk()).array().size(), 2);

        // Waiting here brings in the stored chats together with the changes made so far. The
        // unfiled chat and the early one are gone, the filed one is pinned, and the late one is
        // still open with its question and its answer. Up to this point the disk held the two
        // seeded chats, despite the sends and the deletion.
        vm.waitForConversationsLoaded();
        QVERIFY(!vm.isLoadingConversations());
        QCOMPARE(idsOf(vm.conversations()), (QList<QUuid>{filed.id, late}));
        QVERIFY(find(vm.conversations(), filed.id)->pinned());
        QCOMPARE(find(vm.conversations(), late)->messages.size(), 2);
        QCOMPARE(vm.currentConversationId(), std::optional(late));

        f.restart();
        QCOMPARE(idsOf(f.vm().conversations()), (QList<QUuid>{filed.id, late}));
        QVERIFY(find(f.vm().conversations(), filed.id)->pinned());
    }

    // The chats are listed before their messages are read. Every change made meanwhile reaches the stored
    // chats once they are read, and none of them loses a message: nothing is written until then, and a chat
    // opened meanwhile is read first.
    void chatsListedBeforeTheirMessagesLoseNothing()
    {
        ChatStoreFixture f;
        const QUuid project = f.vm().createProject("Work").id;
        QList<Conversation> chats = RealisticChats::make(5, 2048);
        // Each chat has its own part: 0 is renamed and loses its project, 1 is unread, opened and
        // continued, 2 is pinned, 3 is deleted, and 4 is left untouched as a control. A wrong chat
        // at the end thus points to the operation that spoiled it.
        chats[0].projectId = project;
        chats[1].hasUnread = true;
        f.seed(conversationsKey, storeForm(chats));
        const QByteArray onDisk = f.stored(conversationsKey);
        f.restart(false);
        ChatViewModel &vm = f.vm();
        QVERIFY(vm.isLoadingConversations());
        QCOMPARE(vm.conversations(), summariesOf(chats));

        vm.renameConversation(chats.at(0).id, "Renamed while listed");
        vm.togglePinned(chats.at(2).id);
        vm.deleteProject(project);
        vm.selectConversation(chats.at(1).id); // read first, marked read
        QCOMPARE(vm.messages(), chats.at(1).messages);
        QVERIFY(find(vm.conversations(), chats.at(1).id)->messagesLoaded);
        send(vm, "one more question");
        vm.deleteConversation(chats.at(3).id);
        vm.startNewChat();
        send(vm, "a new chat");
        const QUuid made = *vm.currentConversationId();
        QCOMPARE(f.conversationsOnDisk(), onDisk);

        vm.waitForConversationsLoaded();
        const QList<Conversation> loaded = vm.conversations();
        QCOMPARE(idsOf(loaded), (QList<QUuid>{chats.at(0).id, chats.at(1).id, chats.at(2).id, chats.at(4).id, made}));
        QVERIFY(std::all_of(loaded.cbegin(), loaded.cend(), [](const Conversation &c) { return c.messagesLoaded; }));
        // Runs on the list in memory and again on the one read back after a restart, because a
        // change can be right in the view and still be missing from disk.
        const auto check = [&](const QList<Conversation> &list) {
            const Conversation *renamed = find(list, chats.at(0).id);
            QCOMPARE(renamed->title, QStringLiteral("Renamed while listed"));
            QCOMPARE(renamed->projectId, std::nullopt);
            QCOMPARE(renamed->messages, chats.at(0).messages);
            const Conversation *opened = find(list, chats.at(1).id);
            QVERIFY(!opened->hasUnread);
            // The stored messages and the one sent while loading. A send onto the bare summary
            // would leave a single message here.
            QCOMPARE(opened->messages.size(), chats.at(1).messages.size() + 1);
            QVERIFY(find(list, chats.at(2).id)->pinned());
            QCOMPARE(find(list, chats.at(2).id)->messages, chats.at(2).messages);
            QCOMPARE(find(list, chats.at(4).id)->messages, chats.at(4).messages);
            QCOMPARE(find(list, made)->messages.size(), 1);
        };
        check(loaded);
        f.restart();
        check(f.vm().conversations());
    }

    void leavingTheOpenChatStopsItsSend()
    {
        ChatStoreFixture f;
        ChatViewModel &vm = f.vm();
        send(vm, "a");
        const QUuid a = *vm.currentConversationId();
        vm.startNewChat();
        send(vm, "b");

        // A running send and a waiting run confirmation in chat b.
        CancellationToken task;
        std::optional<bool> answer;
        vm.respondToRunConfirmation(true); // nothing waits: harmless
        ChatViewModelTestAccess::startSend(vm, task);
        // With the setting on, the gate would let the run pass without asking. It is off just for
        // this call, which gets as far as its question before it returns, and is then turned on
        // again because the store is shared by the whole process.
        AlwaysAllowStore::shared().setEnabled(false);
        QCoro::connect(vm.confirmationGates().confirmRunIfNeeded("main.py", vm.currentConversationId()), &vm,
                       [&](bool allowed) { answer = allowed; });
        AlwaysAllowStore::shared().setEnabled(true);
        QCOMPARE(vm.pendingRunConfirmation(), QString("main.py"));

        vm.selectConversation(*vm.currentConversationId()); // the same chat: nothing stops
        QVERIFY(!task.isCancelled());
        vm.selectConversation(a);
        QVERIFY(task.isCancelled());
        // Leaving the chat answers the waiting question with no. The answer comes through a
        // coroutine and may need the event loop, hence the retrying check.
        QTRY_COMPARE(answer, std::optional(false));
        QCOMPARE(vm.pendingRunConfirmation(), std::nullopt);
    }
};
OVRI_TEST(ChatStoreTest);

#include "tst_chatstore.moc"

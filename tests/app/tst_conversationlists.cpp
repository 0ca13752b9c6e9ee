#include "ChatStoreFixture.h"
#include "app/ConversationListModel.h"
#include "app/MessageListModel.h"
#include "support/TestMain.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

// The derived conversation and project lists, pinning, and what observers and list views hear of changes.
class ConversationListsTest : public QObject {
    Q_OBJECT
private slots:
    void pinningWritesAndRemovesTheKey()
    {
        ChatStoreFixture f;
        ChatViewModel &vm = f.vm();
        send(vm, "older");
        const QUuid older = *vm.currentConversationId();
        vm.startNewChat();
        QTest::qWait(2); // a later save time
        send(vm, "newer");
        const QUuid newer = *vm.currentConversationId();

        vm.togglePinned(older);
        const auto storedObject = [&](const QUuid &id) {
            for (const QJsonValue &v : f.storedArray(conversationsKey)) {
                if (v.toObject().value("id").toString() == JsonFields::uuidText(id))
                    return v.toObject();
            }
            return QJsonObject();
        };
        QCOMPARE(storedObject(older).value("isPinned"), QJsonValue(true));
        QCOMPARE(idsOf(vm.pinnedConversations()), QList<QUuid>{older});
        // Pinning keeps updatedAt: the pinned chat does not jump to the top of the history.
        QCOMPARE(idsOf(vm.sortedConversations()), (QList<QUuid>{newer, older}));
        vm.togglePinned(older);
        QVERIFY(!storedObject(older).contains("isPinned"));
        QVERIFY(vm.pinnedConversations().isEmpty());
    }

    void listsOrderAndFileConversations()
    {
        ChatStoreFixture f;
        const Project project{QUuid::createUuid(), "P", QDateTime::currentDateTimeUtc()};
        Conversation same1 = storedChat("same 1", "2024-02-01T00:00:00Z");
        Conversation same2 = storedChat("same 2", "2024-02-01T00:00:00Z");
        Conversation newest = storedChat("newest", "2024-03-01T00:00:00Z");
        Conversation pinnedFiled = storedChat("pinned filed", "2024-01-01T00:00:00Z", project.id);
        pinnedFiled.isPinned = true;
        Conversation orphan = storedChat("orphan", "2024-01-02T00:00:00Z", QUuid::createUuid());
        f.seed(projectsKey, JsonFields::encodeList(QList<Project>{project}, DateForm::SecondsSince2001, QJsonDocument::Compact));
        f.seed(conversationsKey, storeForm({same1, pinnedFiled, same2, orphan, newest}));

        ChatViewModel &vm = f.vm();
        QCOMPARE(idsOf(vm.sortedConversations()), (QList<QUuid>{newest.id, same1.id, same2.id, orphan.id, pinnedFiled.id}));
        QVERIFY(vm.pinnedConversations().isEmpty());
        // A chat whose project is gone is listed with the unfiled chats rather than nowhere.
        QCOMPARE(idsOf(vm.unpinnedUnfiledConversations()), (QList<QUuid>{newest.id, same1.id, same2.id, orphan.id}));
        QCOMPARE(idsOf(vm.conversations(project.id)), QList<QUuid>{pinnedFiled.id});
        QCOMPARE(vm.sortedConversationList()->rowCount(), 5);
        QCOMPARE(vm.unpinnedUnfiledConversationList()->rowCount(), 4);
        QCOMPARE(vm.conversationList(project.id)->rowCount(), 1);
    }

    void sortedProjectsAreNewestFirst()
    {
        ChatStoreFixture f;
        const Project a = f.vm().createProject("a");
        const Project b = f.vm().createProject("b");
        QList<Project> projects = f.vm().projects();
        projects[1].createdAt = projects[0].createdAt; // same instant keeps storage order
        f.vm().setProjects(projects);
        QCOMPARE(f.vm().sortedProjects().first().id, a.id);
        projects[1].createdAt = projects[0].createdAt.addSecs(1);
        f.vm().setProjects(projects);
        QCOMPARE(f.vm().sortedProjects().first().id, b.id);
        QCOMPARE(f.vm().projectList()->data(f.vm().projectList()->index(0, 0), Qt::UserRole + 2).toString(), "b");
    }

    void observersHearOnlyRealChanges()
    {
        ChatStoreFixture f;
        ChatViewModel &vm = f.vm();
        QSignalSpy input(&vm, &ChatViewModel::inputTextChanged);
        QSignalSpy messages(&vm, &ChatViewModel::messagesChanged);
        QSignalSpy notice(&vm, &ChatViewModel::composerNoticeChanged);
        vm.setInputText("a");
        vm.setInputText("a");
        QCOMPARE(input.count(), 1);
        vm.setMessages({userMessage("x")});
        vm.setMessages(QList<ChatMessage>(vm.messages()));
        QCOMPARE(messages.count(), 1);
        vm.setComposerNotice(QString());
        vm.setComposerNotice(QString());
        vm.setComposerNotice(std::nullopt);
        QCOMPARE(notice.count(), 2);
        QCOMPARE(vm.property("composerNotice"), QVariant());
        vm.setComposerNotice("Careful");
        QCOMPARE(vm.property("composerNotice").toString(), QStringLiteral("Careful"));
    }

    void aStreamedReplyChangesOneRow()
    {
        ChatStoreFixture f;
        ChatViewModel &vm = f.vm();
        QAbstractItemModelTester tester(vm.messageList(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        send(vm, "question");
        const ChatMessage reply = replyMessage("");
        vm.appendMessage(reply);
        QSignalSpy changed(vm.messageList(), &QAbstractItemModel::dataChanged);
        QSignalSpy reset(vm.messageList(), &QAbstractItemModel::modelReset);
        QSignalSpy inserted(vm.messageList(), &QAbstractItemModel::rowsInserted);
        for (const char *text : {"Hel", "Hello", "Hello!"})
            QVERIFY(vm.updateMessage(reply.id, [&](ChatMessage &m) { m.content = text; }));
        QCOMPARE(changed.count(), 3);
        for (const auto &args : changed) {
            QCOMPARE(args.at(0).toModelIndex().row(), 1);
            QCOMPARE(args.at(1).toModelIndex().row(), 1);
        }
        QCOMPARE(vm.messageList()->data(vm.messageList()->index(1, 0), MessageListModel::ContentRole).toString(), "Hello!");
        QVERIFY(!vm.updateMessage(QUuid::createUuid(), [](ChatMessage &) {}));

        // Replacing the list with one more message inserts one row.
        QList<ChatMessage> more = vm.messages();
        more.append(userMessage("next"));
        vm.setMessages(more);
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(reset.count(), 0);
    }

    void savingMovesOneHistoryRow()
    {
        ChatStoreFixture f;
        ChatViewModel &vm = f.vm();
        QAbstractItemModelTester tester(vm.sortedConversationList(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        for (int i = 0; i < 5; ++i) {
            vm.startNewChat();
            send(vm, QString::number(i));
        }
        const QUuid oldest = vm.sortedConversations().last().id;
        vm.selectConversation(oldest); // the chat being left moves up too: that is a save of its own
        QSignalSpy moved(vm.sortedConversationList(), &QAbstractItemModel::rowsMoved);
        QSignalSpy reset(vm.sortedConversationList(), &QAbstractItemModel::modelReset);
        QSignalSpy removed(vm.sortedConversationList(), &QAbstractItemModel::rowsRemoved);
        QTest::qWait(2); // a later save time
        send(vm, "again");
        QCOMPARE(vm.sortedConversations().first().id, oldest);
        QCOMPARE(moved.count(), 1);
        QCOMPARE(reset.count(), 0);
        QCOMPARE(removed.count(), 0);
        const auto *model = vm.sortedConversationList();
        QCOMPARE(model->data(model->index(0, 0), ConversationListModel::IdRole).toString(), JsonFields::uuidText(oldest));
    }
};
OVRI_TEST(ConversationListsTest);

#include "tst_conversationlists.moc"

/*
 * Drives a ChatViewModel over a seeded or freshly filled store and checks the lists it derives
 * from its chats, projects and messages. The checks cover order and filing as well as the exact
 * signals that observers and item models give. Each test builds its own ChatStoreFixture, so no
 * state passes between tests. Where a test seeds stored chats, it does so before its first call of
 * vm(). Spies and recorders are attached only after the setup steps, so that they count nothing
 * but the change under test.
 */
#include "ChatStoreFixture.h"
#include "app/ConversationListModel.h"
#include "app/MessageListModel.h"
#include "support/TestMain.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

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
        // Reads the stored array anew on each call, so the same lambda sees the store before and
        // after a toggle. An id that is not stored gives an empty object, which fails the
        // comparison with true below.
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
        // Unpinning has to drop the key: a stored false would still make contains() true.
        QVERIFY(!storedObject(older).contains("isPinned"));
        QVERIFY(vm.pinnedConversations().isEmpty());
    }

    void listsOrderAndFileConversations()
    {
        ChatStoreFixture f;
        const Project project{QUuid::createUuid(), "P", QDateTime::currentDateTimeUtc()};
        // The two equal times test the tie rule: chats with the same time keep their stored order,
        // here same 1 before same 2, although another chat is stored between them.
        Conversation same1 = storedChat("same 1", "2024-02-01T00:00:00Z");
        Conversation same2 = storedChat("same 2", "2024-02-01T00:00:00Z");
        Conversation newest = storedChat("newest", "2024-03-01T00:00:00Z");
        Conversation pinnedFiled = storedChat("pinned filed", "2024-01-01T00:00:00Z", project.id);
        pinnedFiled.isPinned = true;
        Conversation orphan = storedChat("orphan", "2024-01-02T00:00:00Z", QUuid::createUuid());
        f.seed(projectsKey, JsonFields::encodeList(QList<Project>{project}, DateForm::SecondsSince2001, QJsonDocument::Compact));
        // Stored in neither date order nor its reverse, so the order checked below can only come
        // from sorting.
        f.seed(conversationsKey, storeForm({same1, pinnedFiled, same2, orphan, newest}));

        ChatViewModel &vm = f.vm();
        QCOMPARE(idsOf(vm.sortedConversations()), (QList<QUuid>{newest.id, same1.id, same2.id, orphan.id, pinnedFiled.id}));
        // The one pinned chat is filed in a project that exists, so it is listed under that
        // project and not among the pinned chats.
        QVERIFY(vm.pinnedConversations().isEmpty());
        // A chat whose project is gone is listed with the unfiled chats rather than nowhere.
        QCOMPARE(idsOf(vm.unpinnedUnfiledConversations()), (QList<QUuid>{newest.id, same1.id, same2.id, orphan.id}));
        QCOMPARE(idsOf(vm.conversations(project.id)), QList<QUuid>{pinnedFiled.id});
        // The item models must agree with the lists above: five chats in all, four without a
        // living project, one filed.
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
        // One second later is enough to put b ahead of a, although b is stored second.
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
        // Setting the value already held must stay silent, so two calls give one signal.
        vm.setInputText("a");
        QCOMPARE(input.count(), 1);
        vm.setMessages({userMessage("x")});
        // A separate list object with equal messages; the view model has to notice that the
        // contents are the same.
        vm.setMessages(QList<ChatMessage>(vm.messages()));
        QCOMPARE(messages.count(), 1);
        // An empty notice and no notice are different states. Going from none to empty signals,
        // empty again is silent, and going back to none signals, which makes two.
        vm.setComposerNotice(QString());
        vm.setComposerNotice(QString());
        vm.setComposerNotice(std::nullopt);
        QCOMPARE(notice.count(), 2);
        // With no notice the property reads as an invalid QVariant, not as an empty string.
        QCOMPARE(vm.property("composerNotice"), QVariant());
        vm.setComposerNotice("Careful");
        QCOMPARE(vm.property("composerNotice").toString(), QStringLiteral("Careful"));
    }

    void aStreamedReplyChangesOneRow()
    {
        ChatStoreFixture f;
        ChatViewModel &vm = f.vm();
        // Checks the model's consistency each time it signals a change and reports a breach as a
        // failure of this test.
        QAbstractItemModelTester tester(vm.messageList(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        send(vm, "question");
        const ChatMessage reply = replyMessage("");
        vm.appendMessage(reply);
        // The spies start after the reply was appended, so the insertion of its row is not counted
        // and the single insertion checked at the end is that of "next".
        QSignalSpy changed(vm.messageList(), &QAbstractItemModel::dataChanged);
        QSignalSpy reset(vm.messageList(), &QAbstractItemModel::modelReset);
        QSignalSpy inserted(vm.messageList(), &QAbstractItemModel::rowsInserted);
        // Each step replaces the whole text with a longer one, as a stream would, and must give
        // one dataChanged for row 1, the reply below the question in row 0.
        for (const char *text : {"Hel", "Hello", "Hello!"})
            QVERIFY(vm.updateMessage(reply.id, [&](ChatMessage &m) { m.content = text; }));
        QCOMPARE(changed.count(), 3);
        for (const auto &args : changed) {
            QCOMPARE(args.at(0).toModelIndex().row(), 1);
            QCOMPARE(args.at(1).toModelIndex().row(), 1);
        }
        QCOMPARE(vm.messageList()->data(vm.messageList()->index(1, 0), MessageListModel::ContentRole).toString(), "Hello!");
        // An unknown id is reported by false.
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
        // Read from the list rather than taken to be chat "0": the sends above follow each other
        // without a wait, so their save times may be equal.
        const QUuid oldest = vm.sortedConversations().last().id;
        vm.selectConversation(oldest); // the chat being left moves up too: that is a save of its own
        // Attached after the selection, so that the move caused by leaving the previous chat is
        // not counted.
        QSignalSpy moved(vm.sortedConversationList(), &QAbstractItemModel::rowsMoved);
        QSignalSpy reset(vm.sortedConversationList(), &QAbstractItemModel::modelReset);
        QSignalSpy removed(vm.sortedConversationList(), &QAbstractItemModel::rowsRemoved);
        QTest::qWait(2); // a later save time
        send(vm, "again");
        QCOMPARE(vm.sortedConversations().first().id, oldest);
        QCOMPARE(moved.count(), 1);
        QCOMPARE(reset.count(), 0);
        // The row has to travel as one move; a removal followed by an insertion would end in the
        // same order but fail here.
        QCOMPARE(removed.count(), 0);
        const auto *model = vm.sortedConversationList();
        QCOMPARE(model->data(model->index(0, 0), ConversationListModel::IdRole).toString(), JsonFields::uuidText(oldest));
    }

    // One chat changed, added or removed: every list, kept up to date row by row, ends as ordering all the
    // chats again would make it, and says so with the same row signals replacing the whole list gives.
    void rowUpdatesMatchOrderingAgain_data()
    {
        // QtTest runs rowUpdatesMatchOrderingAgain once for each row added here. Each name must
        // match a branch of its if chain, since a name without a branch changes nothing and fails
        // the check that some list gave a signal.
        QTest::addColumn<QString>("operation");
        for (const char *operation : {"new", "new in project", "rename", "pin", "unpin", "move to project",
                                      "move out of project", "delete", "delete filed", "send bumps", "mark unread",
                                      "send ties"})
            QTest::newRow(operation) << QString::fromLatin1(operation);
    }

    void rowUpdatesMatchOrderingAgain()
    {
        QFETCH(QString, operation);
        ChatStoreFixture f;
        const Project project{QUuid::createUuid(), "P", QDateTime::currentDateTimeUtc()};
        // Newest first the history is a, b, tie 1, tie 2, c, d. The unfiled list starts as a, tie
        // 1, tie 2, the pinned list holds c, and the project holds b and d.
        QList<Conversation> chats{storedChat("a", "2024-01-05T00:00:00Z"), storedChat("tie 1", "2024-01-03T00:00:00Z"),
                                  storedChat("b", "2024-01-04T00:00:00Z", project.id),
                                  storedChat("tie 2", "2024-01-03T00:00:00Z"), storedChat("c", "2024-01-02T00:00:00Z"),
                                  storedChat("d", "2024-01-01T00:00:00Z", project.id)};
        chats[4].isPinned = true;
        chats[5].isPinned = true;
        f.seed(projectsKey, JsonFields::encodeList(QList<Project>{project}, DateForm::SecondsSince2001, QJsonDocument::Compact));
        f.seed(conversationsKey, storeForm(chats));
        ChatViewModel &vm = f.vm();

        const auto rowsOf = [](const QList<Conversation> &list) {
            QList<ConversationRow> rows;
            for (const Conversation &c : list)
                rows << ConversationRow::of(c);
            return rows;
        };
        // Pairs each live model with the call that computes the same list afresh, so the loops
        // below treat all four alike.
        const std::vector<std::pair<QAbstractItemModel *, std::function<QList<Conversation>()>>> lists{
            {vm.sortedConversationList(), [&] { return vm.sortedConversations(); }},
            {vm.pinnedConversationList(), [&] { return vm.pinnedConversations(); }},
            {vm.unpinnedUnfiledConversationList(), [&] { return vm.unpinnedUnfiledConversations(); }},
            {vm.conversationList(project.id), [&] { return vm.conversations(project.id); }},
        };
        std::vector<std::unique_ptr<ConversationListModel>> orderedAgain;
        // Held by pointer because the connected lambdas keep the address of their RowSignals;
        // growing the vector then moves only the pointers.
        std::vector<std::unique_ptr<RowSignals>> heard, expected;
        std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;
        for (const auto &[model, listed] : lists) {
            orderedAgain.push_back(std::make_unique<ConversationListModel>());
            // Filled before its recorder is attached, so both recorders of a pair start empty from
            // the same rows.
            orderedAgain.back()->setRows(rowsOf(listed()));
            heard.push_back(std::make_unique<RowSignals>(model));
            expected.push_back(std::make_unique<RowSignals>(orderedAgain.back().get()));
            testers.push_back(std::make_unique<QAbstractItemModelTester>(
                model, QAbstractItemModelTester::FailureReportingMode::QtTest));
        }
        // Every change of the chats, ordered again from scratch.
        connect(&vm, &ChatViewModel::conversationsChanged, this, [&] {
            // Runs at each signal, not once at the end: if an operation changes the chats more
            // than once, the expected steps must pass through the same stages as the live ones.
            for (std::size_t i = 0; i < lists.size(); ++i)
                orderedAgain[i]->setRows(rowsOf(lists[i].second()));
        });

        QTest::qWait(2); // a save time later than any stored one
        // The index counts in stored order, not in a sorted list: 2 is chat b. The whole list is
        // set again with just that chat altered.
        const auto edit = [&](qsizetype at, auto change) {
            QList<Conversation> edited = vm.conversations();
            change(edited[at]);
            vm.setConversations(edited);
        };
        if (operation == "new") {
            vm.startNewChat();
            send(vm, "new");
        } else if (operation == "new in project") {
            vm.startNewChat(project.id);
            send(vm, "new");
        } else if (operation == "rename") {
            vm.renameConversation(chats[3].id, "renamed");
        } else if (operation == "pin") {
            vm.togglePinned(chats[3].id);
        } else if (operation == "unpin") {
            // Chat c leaves the pinned list and, being older than both ties, becomes the last row
            // of the unfiled list, row 3.
            vm.togglePinned(chats[4].id);
        } else if (operation == "move to project") {
            edit(1, [&](Conversation &c) { c.projectId = project.id; });
        } else if (operation == "move out of project") {
            // Chat b has a time between a and tie 1, so it enters the unfiled list at row 1.
            edit(2, [](Conversation &c) { c.projectId.reset(); });
        } else if (operation == "delete") {
            vm.deleteConversation(chats[1].id);
        } else if (operation == "delete filed") {
            vm.deleteConversation(chats[5].id);
        } else if (operation == "send bumps") {
            // Chat c is row 4 of the history and has to rise to row 0, while the pinned list holds
            // no other chat to pass.
            vm.selectConversation(chats[4].id);
            send(vm, "again");
        } else if (operation == "mark unread") {
            edit(2, [](Conversation &c) { c.hasUnread = true; });
        } else if (operation == "send ties") {
            // Tie 2 now shares the time of a. Since a is stored first it stays on top, and tie 2
            // goes from row 3 of the history to row 1.
            edit(3, [&](Conversation &c) { c.updatedAt = chats[0].updatedAt; });
        }

        for (std::size_t i = 0; i < lists.size(); ++i) {
            // The pairs hold base pointers, and rows() belongs to ConversationListModel.
            const auto *model = static_cast<ConversationListModel *>(lists[i].first);
            QCOMPARE(model->rows(), orderedAgain[i]->rows());
            QCOMPARE(heard[i]->steps, expected[i]->steps);
        }
        // Guards against an empty pass: had no list changed, both sides would match with no steps
        // at all.
        QVERIFY(std::any_of(heard.cbegin(), heard.cend(), [](const auto &h) { return !h->steps.isEmpty(); }));
        // Needed besides the comparison, because a reset on both sides would compare equal.
        for (const auto &h : heard)
            QVERIFY(!h->steps.contains("reset"));
    }

private:
    // The row signals a model gives, in order.
    struct RowSignals {
        QStringList steps;

        // The lambdas capture this, so the object must not be moved or copied once built. The
        // model is the context object, so the connections end with it.
        explicit RowSignals(QAbstractItemModel *model)
        {
            // Both ends are inclusive: one row inserted at 2 reads "insert 2-2".
            const auto span = [](const char *what, int first, int last) {
                return QStringLiteral("%1 %2-%3").arg(QLatin1String(what)).arg(first).arg(last);
            };
            QObject::connect(model, &QAbstractItemModel::rowsInserted, model,
                             [=, this](const QModelIndex &, int first, int last) { steps << span("insert", first, last); });
            QObject::connect(model, &QAbstractItemModel::rowsRemoved, model,
                             [=, this](const QModelIndex &, int first, int last) { steps << span("remove", first, last); });
            QObject::connect(model, &QAbstractItemModel::rowsMoved, model,
                             [=, this](const QModelIndex &, int first, int last, const QModelIndex &, int to) {
                                 // Qt gives the target in the numbering before the move: row 0
                                 // moved to just below row 1 reads "move 0-0 to 2".
                                 steps << span("move", first, last) + QStringLiteral(" to %1").arg(to);
                             });
            QObject::connect(model, &QAbstractItemModel::dataChanged, model,
                             [=, this](const QModelIndex &from, const QModelIndex &to) {
                                 // The changed roles are not recorded, so two models that name
                                 // different roles for the same rows still compare equal.
                                 steps << span("change", from.row(), to.row());
                             });
            QObject::connect(model, &QAbstractItemModel::modelReset, model, [this] { steps << QStringLiteral("reset"); });
        }
    };
};
OVRI_TEST(ConversationListsTest);

#include "tst_conversationlists.moc"

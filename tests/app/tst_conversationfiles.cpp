// The chats on disk: one file per conversation plus an index, converted once from the older single value.
#include "ChatStoreFixture.h"
#include "support/FileSizeLimit.h"
#include "support/RealisticChats.h"
#include "support/TestMain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>

namespace {
QString fileOf(const QUuid &id)
{
    return JsonFields::uuidText(id) + ".json";
}

// A store of chats on disk, written and read as the application does, each time by a new instance.
class StoreOnDisk {
public:
    StoreOnDisk() : m_defaults(m_env.openDefaults()) {}

    QString folder() const { return DefaultsKeyFiles::folderForKey(m_defaults->folder(), conversationsKey); }
    ConversationFiles open() { return ConversationFiles(*m_defaults, conversationsKey, m_env.dataHome() + "/Ovri"); }
    void write(const QList<Conversation> &chats)
    {
        ConversationFiles files = open();
        files.read();
        files.write(chats);
        QVERIFY(files.waitForWrites());
    }
    std::optional<QList<Conversation>> summary() { return open().readSummary(); }
    // What a start reads, once it has written what it found out of step.
    std::optional<QList<Conversation>> read()
    {
        ConversationFiles files = open();
        return files.read();
    }

private:
    TestEnvironment m_env;
    std::unique_ptr<UserDefaults> m_defaults;
};
} // namespace

class ConversationFilesTest : public QObject {
    Q_OBJECT

    // Appends a space to a file (still the same JSON): a file written again loses the mark.
    static void mark(const QString &path)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::Append));
        file.write(" ");
    }
    static bool marked(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) && file.readAll().endsWith(' ');
    }

private slots:
    void aSaveWritesOnlyWhatChanged()
    {
        ChatStoreFixture f;
        f.seed(conversationsKey, storeForm(RealisticChats::make(3, 2048)));
        f.vm().waitForPendingWrites(); // the files of the conversion are written in the background
        const QString folder = DefaultsKeyFiles::folderForKey(f.defaults().folder(), conversationsKey);
        const QList<Conversation> chats = f.vm().conversations();
        QCOMPARE(chats, RealisticChats::make(3, 2048));
        // Converted: three chats, the index and the summary; the older single value is gone.
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 5);
        QVERIFY(!f.defaults().contains(conversationsKey));
        QVERIFY(!QFile::exists(f.defaults().folder() + "/tavo_conversations.json"));
        for (const QString &name : QDir(folder).entryList(QDir::Files))
            mark(folder + "/" + name);

        ChatViewModel &vm = f.vm();
        vm.selectConversation(chats.at(1).id);
        send(vm, "one more question");
        f.stored(conversationsKey);
        QVERIFY(!marked(folder + "/" + fileOf(chats.at(1).id)));
        QVERIFY(marked(folder + "/" + fileOf(chats.at(0).id)));
        QVERIFY(marked(folder + "/" + fileOf(chats.at(2).id)));
        QVERIFY(marked(folder + "/index.json")); // the order did not change

        // A new chat adds its file and the index; a deleted chat's file goes.
        vm.startNewChat();
        send(vm, "a new chat");
        const QUuid created = *vm.currentConversationId();
        vm.deleteConversation(chats.at(2).id);
        f.stored(conversationsKey);
        QVERIFY(QFile::exists(folder + "/" + fileOf(created)));
        QVERIFY(!QFile::exists(folder + "/" + fileOf(chats.at(2).id)));
        QVERIFY(!marked(folder + "/index.json"));
        QVERIFY(marked(folder + "/" + fileOf(chats.at(0).id)));

        f.restart();
        QCOMPARE(idsOf(f.vm().conversations()), (QList<QUuid>{chats.at(0).id, chats.at(1).id, created}));
        QCOMPARE(f.vm().conversations().at(1).messages.last().content, QStringLiteral("one more question"));
    }

    // The summary lists the chats without their messages; when it is missing, unreadable or lists other
    // chats than the index (an earlier version changed them), it is not used, and the next read writes it
    // again from the files.
    void theSummaryListsTheChatsOnlyWhileItIsCurrent_data()
    {
        QTest::addColumn<std::function<void(const QString &, const QList<Conversation> &)>>("change");
        using Change = std::function<void(const QString &, const QList<Conversation> &)>;
        const auto writeIndex = [](const QString &folder, const QList<QUuid> &ids) {
            QJsonArray index;
            for (const QUuid &id : ids)
                index.append(JsonFields::uuidText(id));
            QCOMPARE(DefaultsKeyFiles::write(folder, "index", QJsonDocument(index).toJson()), std::nullopt);
        };
        QTest::newRow("missing") << Change([](const QString &folder, const QList<Conversation> &) {
            QCOMPARE(DefaultsKeyFiles::remove(folder, "summary"), std::nullopt);
        });
        QTest::newRow("not JSON") << Change([](const QString &folder, const QList<Conversation> &) {
            QCOMPARE(DefaultsKeyFiles::write(folder, "summary", "[{\"id\": "), std::nullopt);
        });
        QTest::newRow("a chat without its title") << Change([](const QString &folder, const QList<Conversation> &) {
            QByteArray summary = *DefaultsKeyFiles::read(folder, "summary").contents;
            summary.replace("\"title\"", "\"name\"");
            QCOMPARE(DefaultsKeyFiles::write(folder, "summary", summary), std::nullopt);
        });
        QTest::newRow("a chat added beside it") << Change([=](const QString &folder, const QList<Conversation> &chats) {
            const Conversation added = RealisticChats::make(1, 512, 9).first();
            QCOMPARE(DefaultsKeyFiles::write(folder, JsonFields::uuidText(added.id),
                                             QJsonDocument(toJson(added)).toJson(QJsonDocument::Compact)),
                     std::nullopt);
            writeIndex(folder, idsOf(chats) << added.id);
        });
        QTest::newRow("a chat removed beside it") << Change([=](const QString &folder, const QList<Conversation> &chats) {
            QCOMPARE(DefaultsKeyFiles::remove(folder, JsonFields::uuidText(chats.at(1).id)), std::nullopt);
            writeIndex(folder, {chats.at(0).id, chats.at(2).id});
        });
        QTest::newRow("no index") << Change([](const QString &folder, const QList<Conversation> &) {
            QCOMPARE(DefaultsKeyFiles::remove(folder, "index"), std::nullopt);
        });
    }

    void theSummaryListsTheChatsOnlyWhileItIsCurrent()
    {
        QFETCH(std::function<void(const QString &, const QList<Conversation> &)>, change);
        StoreOnDisk store;
        QList<Conversation> chats = RealisticChats::make(3, 1024);
        chats[0].isPinned = true;
        chats[1].hasUnread = true;
        chats[2].projectId = QUuid::createUuid();
        store.write(chats);
        const std::optional<QList<Conversation>> listed = store.summary();
        QCOMPARE(listed, summariesOf(chats));
        QVERIFY(std::none_of(listed->cbegin(), listed->cend(), [](const Conversation &c) { return c.messagesLoaded; }));

        change(store.folder(), chats);
        QCOMPARE(store.summary(), std::nullopt);
        const std::optional<QList<Conversation>> read = store.read();
        QVERIFY(read.has_value());
        QCOMPARE(store.summary(), summariesOf(*read));
    }

    // A write takes the summary away before it changes any file and brings it back only once every file is
    // written: what failed to reach the disk never leaves a summary older than the files.
    void aWriteThatFailsLeavesNoSummary()
    {
        StoreOnDisk store;
        QList<Conversation> chats = RealisticChats::make(2, 1024);
        store.write(chats);
        ConversationFiles files = store.open();
        files.read();
        chats[0].title = QStringLiteral("Renamed");
        chats[1].messages.append(userMessage(QString(3000, QLatin1Char('w'))));
        {
            FileSizeLimit limit(2048); // as a full disk would
            files.write(chats);
            QVERIFY(!files.waitForWrites());
        }
        QCOMPARE(store.summary(), std::nullopt);
        QVERIFY(files.waitForWrites()); // tried again, with room
        QCOMPARE(store.summary(), summariesOf(chats));
    }

    // A chat listed before its messages were read is never written: whatever a save holds for it, its file
    // keeps its messages, and it stays in the store.
    void aChatWhoseMessagesAreNotReadIsNeverWritten()
    {
        StoreOnDisk store;
        QList<Conversation> chats = RealisticChats::make(2, 1024);
        store.write(chats);
        ConversationFiles files = store.open();
        files.read();
        Conversation listed = summaryOf(chats.at(0));
        listed.title = QStringLiteral("Renamed while only listed");
        Conversation changed = chats.at(1);
        changed.title = QStringLiteral("Renamed");
        files.write({listed, changed});
        QVERIFY(files.waitForWrites());

        const std::optional<QList<Conversation>> summary = store.summary();
        const std::optional<QList<Conversation>> read = store.read();
        QVERIFY(read.has_value());
        QVERIFY(!summary || *summary == summariesOf(*read)); // never what the files do not hold
        QCOMPARE(idsOf(*read), idsOf(chats));
        QCOMPARE(read->at(0), chats.at(0));
        QCOMPARE(read->at(1).title, QStringLiteral("Renamed"));
    }

    void theIndexOnlyOrdersTheFiles()
    {
        // A chat whose file is missing was deleted before its index was written; a file the index does not
        // name was added before its index was written. Neither loses a chat.
        ChatStoreFixture f;
        const QList<Conversation> chats = RealisticChats::make(3, 1024);
        f.seed(conversationsKey, storeForm(chats));
        f.vm().waitForPendingWrites();
        const QString folder = DefaultsKeyFiles::folderForKey(f.defaults().folder(), conversationsKey);
        const QJsonArray index{JsonFields::uuidText(chats.at(2).id), JsonFields::uuidText(QUuid::createUuid())};
        QCOMPARE(DefaultsKeyFiles::write(folder, "index", QJsonDocument(index).toJson()), std::nullopt);
        f.restart();
        QCOMPARE(idsOf(f.vm().conversations()), (QList<QUuid>{chats.at(2).id, chats.at(0).id, chats.at(1).id}));

        // An index that does not decode is kept aside; the files still hold every chat.
        f.vm().waitForPendingWrites(); // the start wrote the index and the summary of the chats it found
        QCOMPARE(DefaultsKeyFiles::write(folder, "index", "{broken"), std::nullopt);
        f.restart();
        QCOMPARE(f.vm().conversations().size(), 3);
        QVERIFY(f.vm().storedDataNotice().has_value());
    }

    void anUnreadableChatIsKeptAsideAndHidesNoOther_data()
    {
        QTest::addColumn<QByteArray>("broken");
        QTest::newRow("cut in the middle") << QByteArray("{\"id\": \"half a chat");
        QTest::newRow("cut to nothing") << QByteArray("");
    }
    void anUnreadableChatIsKeptAsideAndHidesNoOther()
    {
        QFETCH(QByteArray, broken);
        ChatStoreFixture f;
        const QList<Conversation> chats = RealisticChats::make(3, 1024);
        f.seed(conversationsKey, storeForm(chats));
        f.vm().waitForPendingWrites();
        const QString folder = DefaultsKeyFiles::folderForKey(f.defaults().folder(), conversationsKey);
        QCOMPARE(DefaultsKeyFiles::write(folder, JsonFields::uuidText(chats.at(1).id), broken), std::nullopt);

        f.restart();
        QCOMPARE(idsOf(f.vm().conversations()), (QList<QUuid>{chats.at(0).id, chats.at(2).id}));
        const QStringList kept = QDir(f.dataFolder() + "/Recovered").entryList(QDir::Files);
        QCOMPARE(kept.size(), 1);
        QVERIFY(kept.first().startsWith("tavo_conversations-" + JsonFields::uuidText(chats.at(1).id)));
        QVERIFY(f.vm().storedDataNotice()->contains(f.dataFolder() + "/Recovered/" + kept.first()));
        QFile copy(f.dataFolder() + "/Recovered/" + kept.first());
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), broken);

        send(f.vm(), "new chat");
        f.restart();
        QCOMPARE(f.vm().conversations().size(), 3);
        QCOMPARE(QDir(f.dataFolder() + "/Recovered").entryList(QDir::Files), kept); // kept once, never replaced
        QCOMPARE(f.vm().storedDataNotice(), std::nullopt);
    }

    void aChatFileThatCannotBeReadIsToldAndLeftAlone()
    {
        ChatStoreFixture f;
        const QList<Conversation> chats = RealisticChats::make(3, 1024);
        f.seed(conversationsKey, storeForm(chats));
        f.vm().waitForPendingWrites();
        const QString folder = DefaultsKeyFiles::folderForKey(f.defaults().folder(), conversationsKey);
        const QString path = folder + "/" + fileOf(chats.at(1).id);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray stored = file.readAll();
        file.close();
        // A folder in the file's place cannot be read, whoever runs the test.
        QVERIFY(QFile::remove(path));
        QVERIFY(QDir().mkdir(path));

        f.restart();
        QCOMPARE(idsOf(f.vm().conversations()), (QList<QUuid>{chats.at(0).id, chats.at(2).id}));
        const std::optional<QString> notice = f.vm().storedDataNotice();
        QVERIFY(notice.has_value());
        QVERIFY2(notice->contains("Is a directory") && notice->contains(folder), qPrintable(*notice));

        // Later saves change the order and the set of chats, and leave the unreadable one where it is.
        send(f.vm(), "new chat");
        f.vm().deleteConversation(chats.at(2).id);
        f.vm().waitForPendingWrites();
        f.restart();
        QVERIFY(QFileInfo(path).isDir());
        QCOMPARE(f.vm().conversations().size(), 2);

        // Readable again, the chat is back.
        QVERIFY(QDir().rmdir(path));
        QCOMPARE(DefaultsKeyFiles::write(folder, JsonFields::uuidText(chats.at(1).id), stored), std::nullopt);
        f.restart();
        QVERIFY(idsOf(f.vm().conversations()).contains(chats.at(1).id));
        QCOMPARE(f.vm().conversations().size(), 3);
        QCOMPARE(f.vm().storedDataNotice(), std::nullopt);
    }

    // With no copy to be had (a full disk, a data folder that cannot be written), a chat file that does not
    // decode stays where it is, out of the list, and each start says so until a copy can be made.
    void anUnreadableChatThatCannotBeCopiedIsToldAndLeftAlone_data()
    {
        anUnreadableChatIsKeptAsideAndHidesNoOther_data(); // the same broken files
    }
    void anUnreadableChatThatCannotBeCopiedIsToldAndLeftAlone()
    {
        QFETCH(QByteArray, broken);
        ChatStoreFixture f;
        const QList<Conversation> chats = RealisticChats::make(3, 1024);
        f.seed(conversationsKey, storeForm(chats));
        f.vm().waitForPendingWrites();
        const QString folder = DefaultsKeyFiles::folderForKey(f.defaults().folder(), conversationsKey);
        const QString name = JsonFields::uuidText(chats.at(1).id);
        QCOMPARE(DefaultsKeyFiles::write(folder, name, broken), std::nullopt);
        const QString recovered = f.dataFolder() + "/Recovered";
        QVERIFY(QDir().mkpath(f.dataFolder()));
        QVERIFY(QFile(recovered).open(QIODevice::WriteOnly)); // no folder can be made there, whoever runs the test

        for (int start = 0; start < 2; ++start) {
            f.restart();
            QCOMPARE(idsOf(f.vm().conversations()), (QList<QUuid>{chats.at(0).id, chats.at(2).id}));
            const std::optional<QString> notice = f.vm().storedDataNotice();
            QVERIFY(notice.has_value());
            QVERIFY2(notice->contains("no copy of them could be made in " + recovered) && notice->contains(folder),
                     qPrintable(*notice));
            QCOMPARE(DefaultsKeyFiles::read(folder, name).contents.value_or("gone"), broken);
        }

        QVERIFY(QFile::remove(recovered));
        f.restart();
        QCOMPARE(QDir(recovered).entryList(QDir::Files).size(), 1);
        QVERIFY(f.vm().storedDataNotice()->contains(recovered));
        QVERIFY(!QFile::exists(folder + "/" + fileOf(chats.at(1).id)));
    }

    void aChatThatCannotBeWrittenIsToldAndWrittenLater()
    {
        ChatStoreFixture f;
        ChatViewModel &vm = f.vm();
        {
            FileSizeLimit limit(1024); // as a full disk would
            send(vm, QString(3000, QLatin1Char('w')));
            vm.waitForPendingWrites(); // tries once more, in vain
            QTRY_VERIFY(vm.storedDataNotice().has_value());
            QVERIFY2(vm.storedDataNotice()->contains("File too large"), qPrintable(*vm.storedDataNotice()));
        }
        send(vm, "space again"); // the next change writes what failed too
        vm.waitForPendingWrites();
        QTRY_COMPARE(vm.storedDataNotice(), std::nullopt);
        f.restart();
        QCOMPARE(f.vm().conversations().size(), 1);
        QCOMPARE(f.vm().conversations().first().messages.size(), 2);
    }

    // Converting the older value: a chat the store cannot keep costs only itself (kept aside and told once),
    // and two chats with one id are both kept, the second under an id of its own, at every start.
    void aConversionKeepsEveryChatItCan()
    {
        ChatStoreFixture f;
        const QList<Conversation> chats = RealisticChats::make(3, 1024);
        Conversation twin = chats.at(1);
        twin.title = "the twin";
        QJsonArray list = QJsonDocument::fromJson(storeForm({chats.at(0), chats.at(1), twin, chats.at(2)})).array();
        QJsonObject nil = list.at(0).toObject();
        nil["id"] = "00000000-0000-0000-0000-000000000000";
        list.insert(1, nil);
        f.seed(conversationsKey, QJsonDocument(list).toJson(QJsonDocument::Compact));

        const QList<Conversation> shown = f.vm().conversations();
        QCOMPARE(shown.size(), 4);
        QVERIFY(shown.at(2).id != twin.id && !shown.at(2).id.isNull());
        twin.id = shown.at(2).id;
        QCOMPARE(shown, (QList<Conversation>{chats.at(0), chats.at(1), twin, chats.at(2)}));
        const QString recovered = f.dataFolder() + "/Recovered";
        const QStringList kept = QDir(recovered).entryList(QDir::Files);
        QCOMPARE(kept.size(), 1);
        QVERIFY(f.vm().storedDataNotice()->contains(recovered + "/" + kept.first()));
        QFile copy(recovered + "/" + kept.first());
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), QJsonDocument(nil).toJson(QJsonDocument::Compact));

        f.vm().waitForPendingWrites();
        QVERIFY(!f.defaults().contains(conversationsKey));
        f.restart();
        QCOMPARE(f.vm().conversations(), shown);
        QCOMPARE(f.vm().storedDataNotice(), std::nullopt);
        QCOMPARE(QDir(recovered).entryList(QDir::Files), kept);
    }

    // An older single value beside the files (a conversion cut short before it went, an older version run
    // again, a restored backup) adds the chats the files lack, after theirs, and goes once they are written.
    void anOlderValueBesideTheFilesAddsTheChatsTheyLack()
    {
        ChatStoreFixture f;
        const QList<Conversation> chats = RealisticChats::make(2, 1024);
        f.seed(conversationsKey, storeForm(chats));
        f.vm().waitForPendingWrites();
        Conversation olderVersion = chats.at(0);
        olderVersion.title = "an older title";
        const QList<Conversation> lacking = {storedChat("restored one", "2024-01-01T00:00:00Z"),
                                             storedChat("restored two", "2024-01-02T00:00:00Z")};
        f.seed(conversationsKey, storeForm({lacking.at(0), olderVersion, lacking.at(1), chats.at(1)}));

        const QList<Conversation> merged = chats + lacking;
        QCOMPARE(f.vm().conversations(), merged);
        f.vm().waitForPendingWrites();
        QVERIFY(!f.defaults().contains(conversationsKey));
        f.restart();
        QCOMPARE(f.vm().conversations(), merged);
        QCOMPARE(f.vm().storedDataNotice(), std::nullopt);
    }

    // One that does not decode is kept aside and told once; while no copy can be made it stays where it is.
    void anUnreadableOlderValueBesideTheFilesIsKeptAside()
    {
        ChatStoreFixture f;
        const QList<Conversation> chats = RealisticChats::make(2, 1024);
        f.seed(conversationsKey, storeForm(chats));
        f.vm().waitForPendingWrites();
        const QString recovered = f.dataFolder() + "/Recovered";
        QVERIFY(QDir().mkpath(f.dataFolder()));
        QVERIFY(QFile(recovered).open(QIODevice::WriteOnly)); // no folder can be made there
        const QByteArray garbage = "[{\"id\": 7";
        f.seed(conversationsKey, garbage);
        QCOMPARE(f.vm().conversations(), chats);
        QVERIFY(f.defaults().contains(conversationsKey));
        const std::optional<QString> notice = f.vm().storedDataNotice();
        QVERIFY(notice.has_value());
        QVERIFY2(notice->contains("no copy of them could be made in " + recovered)
                     && notice->contains(f.defaults().folder()),
                 qPrintable(*notice));

        QVERIFY(QFile::remove(recovered));
        f.restart();
        QCOMPARE(f.vm().conversations(), chats);
        const QStringList kept = QDir(recovered).entryList(QDir::Files);
        QCOMPARE(kept.size(), 1);
        QVERIFY(kept.first().startsWith("tavo_conversations-"));
        QVERIFY(f.vm().storedDataNotice()->contains(recovered + "/" + kept.first()));
        QFile copy(recovered + "/" + kept.first());
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), garbage);
        QVERIFY(!f.defaults().contains(conversationsKey));
        f.restart();
        QCOMPARE(f.vm().conversations(), chats);
        QCOMPARE(f.vm().storedDataNotice(), std::nullopt);
    }

    // An older value that must stay because a chat in it can be neither read nor copied aside keeps that chat
    // alone: a chat the files took from it and the user then deleted never comes back, at any later start.
    void aDeletedChatStaysDeletedWhileAnOlderValueIsKept_data()
    {
        QTest::addColumn<bool>("besideFiles");
        QTest::newRow("converted") << false;
        QTest::newRow("found beside the files") << true;
    }
    void aDeletedChatStaysDeletedWhileAnOlderValueIsKept()
    {
        QFETCH(bool, besideFiles);
        ChatStoreFixture f;
        const QList<Conversation> chats = RealisticChats::make(3, 1024);
        if (besideFiles) {
            f.seed(conversationsKey, storeForm({chats.at(0)}));
            f.vm().waitForPendingWrites();
        }
        const QString recovered = f.dataFolder() + "/Recovered";
        QVERIFY(QDir().mkpath(f.dataFolder()));
        QVERIFY(QFile(recovered).open(QIODevice::WriteOnly)); // no folder can be made there
        const QByteArray unreadable = R"({"id":7})";
        QJsonArray older = QJsonDocument::fromJson(storeForm(chats)).array();
        older.insert(1, QJsonDocument::fromJson(unreadable).object());
        f.seed(conversationsKey, QJsonDocument(older).toJson(QJsonDocument::Compact));
        QCOMPARE(f.vm().conversations(), chats);

        f.vm().deleteConversation(chats.at(1).id);
        const QList<Conversation> left = {chats.at(0), chats.at(2)};
        for (int start = 0; start < 2; ++start) {
            f.restart();
            QCOMPARE(f.vm().conversations(), left);
            QCOMPARE(f.defaults().data(conversationsKey), "[" + unreadable + "]");
            QVERIFY(f.vm().storedDataNotice().has_value());
        }

        // Once a copy can be made, the older value goes, and the deleted chat stays deleted.
        QVERIFY(QFile::remove(recovered));
        f.restart();
        QCOMPARE(f.vm().conversations(), left);
        QVERIFY(!f.defaults().contains(conversationsKey));
        const QStringList kept = QDir(recovered).entryList(QDir::Files);
        QCOMPARE(kept.size(), 1);
        QFile copy(recovered + "/" + kept.first());
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), unreadable);
        f.restart();
        QCOMPARE(f.vm().conversations(), left);
    }

    void aConversionKilledAtAnyMomentLosesNothing()
    {
        const QList<Conversation> chats = RealisticChats::make(150, 8 * 1024);
        const QByteArray stored = RealisticChats::storedForm(chats);
        const auto runChild = [&](TestEnvironment &env, QProcess &child) {
            {
                auto defaults = env.openDefaults();
                defaults->setData(conversationsKey, stored);
            }
            child.start(CHAT_CONVERSION_CHILD, {env.defaultsFolder(), env.dataHome() + "/Ovri"});
            QVERIFY(child.waitForStarted());
        };

        // How long a whole conversion takes here, to spread the kills over it.
        qint64 wholeMs = 0;
        {
            TestEnvironment env;
            QProcess child;
            QElapsedTimer clock;
            clock.start();
            runChild(env, child);
            QVERIFY(child.waitForFinished(120000));
            wholeMs = clock.elapsed();
            QCOMPARE(child.readAllStandardOutput().trimmed(), QByteArray("read 150"));
        }

        QRandomGenerator random(QRandomGenerator::global()->generate());
        for (int attempt = 0; attempt < 10; ++attempt) {
            TestEnvironment env;
            QProcess child;
            runChild(env, child);
            QThread::msleep(random.bounded(quint32(wholeMs) + 1)); // a random moment, not a wait for a state
            child.kill();
            QVERIFY(child.waitForFinished(30000));

            auto defaults = env.openDefaults();
            ChatViewModel vm(*defaults, env.dataHome() + "/Ovri");
            vm.waitForConversationsLoaded();
            QCOMPARE(vm.conversations().size(), chats.size());
            QVERIFY(vm.conversations() == chats);
            vm.waitForPendingWrites();
            QVERIFY(!defaults->contains(conversationsKey));
        }
    }
};
OVRI_TEST(ConversationFilesTest);

#include "tst_conversationfiles.moc"

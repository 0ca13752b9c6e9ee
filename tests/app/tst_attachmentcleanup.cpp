#include "ChatStoreFixture.h"
#include "core/RecoveredValues.h"
#include "support/TestMain.h"
#include "workspace/PreviewFolder.h"
#include "workspace/RunFolder.h"
#include "workspace/WorkspaceKey.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

MessageAttachment attachment(const QString &storedName)
{
    return {.id = QUuid::createUuid(), .fileName = "note.txt", .kind = AttachmentKind::file, .storedFileName = storedName};
}

Conversation chatNaming(const QList<MessageAttachment> &attachments)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    return {.id = QUuid::createUuid(),
            .title = "chat",
            .messages = {ChatMessage{.content = "see", .isUser = true, .attachments = attachments}},
            .createdAt = now,
            .updatedAt = now};
}

} // namespace

// Deleting chats deletes the copies of their attachments that nothing else names, and the other traces of
// the chats.
class AttachmentCleanupTest : public QObject {
    Q_OBJECT

    QString m_folder;

    void makeCopies(const QStringList &names)
    {
        QDir().mkpath(m_folder);
        for (const QString &name : names) {
            QFile file(m_folder + "/" + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("bytes");
        }
    }

    bool exists(const QString &name) const { return QFile::exists(m_folder + "/" + name); }

    // A copy made long enough ago that it is on its way into nothing.
    void makeOldCopy(const QString &name)
    {
        makeCopies({name});
        QFile file(m_folder + "/" + name);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3600), QFileDevice::FileModificationTime));
    }

    // The run and preview folders of `chat`, as a run and a preview of its site leave them.
    static QStringList workspaceFoldersOf(const std::optional<QUuid> &chat)
    {
        const QList<WorkspaceFile> site{{"index.html", std::nullopt, "<p>site</p>", true}};
        QStringList skipped;
        QString error;
        return {RunFolder::prepare(workspaceKey(chat), site, skipped, error), PreviewFolder::write(workspaceKey(chat), site, error)};
    }

    static bool anyExists(const QStringList &paths)
    {
        return std::any_of(paths.cbegin(), paths.cend(), [](const QString &path) { return QFileInfo::exists(path); });
    }

private slots:
    void deletingAChatKeepsCopiesOtherChatsName()
    {
        ChatStoreFixture f;
        m_folder = f.vm().attachmentStore().directory();
        const QString shared = "AAAA-shared.txt", own = "BBBB-own.txt", pending = "CCCC-pending.txt";
        makeCopies({shared, own, pending});
        const Conversation first = chatNaming({attachment(shared), attachment(own), attachment("../outside.txt")});
        const Conversation second = chatNaming({attachment(shared)});
        f.vm().setConversations({first, second});
        f.vm().setPendingAttachments({attachment(pending)});

        f.vm().deleteConversation(first.id);
        QTRY_VERIFY(!exists(own));
        QVERIFY(exists(shared));

        // The composer's attachment belongs to no chat yet: deleting everything leaves it.
        f.vm().setConversations({second, chatNaming({attachment(pending)})});
        f.vm().deleteAllData();
        QTRY_VERIFY(!exists(shared));
        QVERIFY(exists(pending));
    }

    // Deleting a chat, then everything, takes their run and preview folders, the copies nothing names and the
    // Recovered copies of the chats along; the composer's attachment and the memory facts' copies stay, also
    // after a restart.
    void deletedChatsTakeTheirTracesAlong()
    {
        ChatStoreFixture f;
        m_folder = f.vm().attachmentStore().directory();
        send(f.vm(), "first");
        const QUuid first = *f.vm().currentConversationId();
        f.vm().startNewChat();
        send(f.vm(), "second");
        const QUuid second = *f.vm().currentConversationId();
        const QStringList firstFolders = workspaceFoldersOf(first), secondFolders = workspaceFoldersOf(second);
        const QStringList draftFolders = workspaceFoldersOf(std::nullopt);
        QVERIFY(!firstFolders.contains(QString()) && !secondFolders.contains(QString()));

        const QString removedChip = "AAAA-removed.txt", pending = "BBBB-pending.txt", fresh = "CCCC-fresh.txt";
        makeOldCopy(removedChip);
        makeOldCopy(pending);
        makeCopies({fresh}); // on its way into a message
        f.vm().setPendingAttachments({attachment(pending)});
        const auto keepAside = [&](const QString &key) {
            return RecoveredValues::keepAside(f.dataFolder(), key, "[{\"id\": cut").value().path;
        };
        const QString firstCopy = keepAside("tavo_conversations-" + JsonFields::uuidText(first));
        const QString secondCopy = keepAside("tavo_conversations-" + JsonFields::uuidText(second));
        const QString projectsCopy = keepAside("tavo_projects");
        const QString memoryCopy = keepAside("ovri_memories");

        f.vm().deleteConversation(first);
        QTRY_VERIFY(!exists(removedChip));
        QTRY_VERIFY(!anyExists(firstFolders));
        QTRY_VERIFY(!QFile::exists(firstCopy));
        f.restart();
        QVERIFY(!exists(removedChip) && !anyExists(firstFolders) && !QFile::exists(firstCopy));
        QVERIFY(exists(pending) && exists(fresh));
        QVERIFY(QFileInfo::exists(secondFolders.first()) && QFileInfo::exists(secondFolders.last()));
        QVERIFY(QFile::exists(secondCopy) && QFile::exists(projectsCopy));

        f.vm().setPendingAttachments({attachment(pending)});
        f.vm().deleteAllData();
        QTRY_VERIFY(!anyExists(secondFolders + draftFolders));
        QTRY_VERIFY(!QFile::exists(secondCopy) && !QFile::exists(projectsCopy));
        f.restart();
        QVERIFY(!anyExists(secondFolders + draftFolders));
        QVERIFY(!QFile::exists(secondCopy) && !QFile::exists(projectsCopy));
        QVERIFY(QFile::exists(memoryCopy));
        QVERIFY(exists(pending));
    }

    // "Delete all chats?" deletes the copies of the unfiled chats, keeping those a chat in a project names.
    void deletingAllUnfiledChatsKeepsCopiesOfFiledChats()
    {
        ChatStoreFixture f;
        m_folder = f.vm().attachmentStore().directory();
        const QString shared = "EEEE-shared.png", own = "FFFF-own.txt", pinned = "GGGG-pinned.txt", filed = "HHHH-filed.txt";
        makeCopies({shared, own, pinned, filed});
        const Project project = f.vm().createProject("Work");
        Conversation inProject = chatNaming({attachment(shared), attachment(filed)});
        inProject.projectId = project.id;
        Conversation pinnedChat = chatNaming({attachment(pinned)});
        pinnedChat.isPinned = true;
        f.vm().setConversations({chatNaming({attachment(shared), attachment(own)}), pinnedChat, inProject});

        f.vm().deleteAllUnfiledConversations();
        QTRY_VERIFY(!exists(own));
        QTRY_VERIFY(!exists(pinned));
        QVERIFY(exists(shared));
        QVERIFY(exists(filed));
        QCOMPARE(f.vm().conversations().size(), 1);
    }

    // Deleting everything while the stored chats still load waits for them to know which copies they name.
    void deletingEverythingWhileLoadingReachesTheStoredChats()
    {
        ChatStoreFixture f;
        m_folder = f.vm().attachmentStore().directory();
        const QString stored = "DDDD-stored.txt";
        makeCopies({stored});
        QCOMPARE(f.import(*ChatViewModel::exportConversationJSON(chatNaming({attachment(stored)}))).added, 1);
        f.restart(false);
        f.vm().deleteAllData();
        f.vm().waitForConversationsLoaded();
        QTRY_VERIFY(!exists(stored));
        QVERIFY(f.vm().conversations().isEmpty());
    }
};
OVRI_TEST(AttachmentCleanupTest);

#include "tst_attachmentcleanup.moc"

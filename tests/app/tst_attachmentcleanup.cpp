#include "ChatStoreFixture.h"
#include "support/TestMain.h"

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

// Deleting chats deletes the copies of their attachments that nothing else names.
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

// Usage: chat_small_disk_child <folder on a small disk of its own> full|read-only|import
// Runs a chat view model with its settings and data on that disk and checks, from inside, what the user
// sees and what is kept when the disk fills up ("full"), turns read-only ("read-only") or has no room for
// the chats of an import ("import"). Prints each finding; exits with 0 only when all of them held.
#include "app/ChatViewModel.h"
#include "core/ConversationFiles.h"
#include "platform/UserDefaults.h"

#include <QCoroTask>
#include <QDeadlineTimer>
#include <QTemporaryFile>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QThread>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

int failed(const QString &what)
{
    std::printf("FAILED: %s\n", qPrintable(what));
    return 1;
}

bool waitUntil(const std::function<bool()> &condition)
{
    QDeadlineTimer deadline(30000);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
    return true;
}

QString noticeOf(const ChatViewModel &chat)
{
    return chat.storedDataNotice().value_or(QString());
}

// The chats on the disk as a fresh start reads them; -1 when they cannot be read.
int chatsOnDisk(const QString &root)
{
    UserDefaults defaults(root + "/settings");
    const auto chats = ConversationFiles(defaults, QStringLiteral("tavo_conversations"), root + "/data").read();
    return chats ? int(chats->size()) : -1;
}

struct Session {
    Session(const QString &root)
        : defaults(std::make_unique<UserDefaults>(root + "/settings")),
          chat(std::make_unique<ChatViewModel>(*defaults, root + "/data"))
    {
        chat->waitForConversationsLoaded();
    }
    void send(const QString &text)
    {
        chat->appendMessage(ChatMessage{.content = text, .isUser = true});
        chat->saveMessages();
    }
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<ChatViewModel> chat;
};

int fullDisk(const QString &root)
{
    auto session = std::make_unique<Session>(root);
    session->send("before");
    session->chat->waitForPendingWrites();
    if (!session->defaults->flush())
        return failed("the first chat was not saved");

    QFile filler(root + "/filler");
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failed("the filler: " + filler.errorString());
    const QByteArray block(4096, 'f');
    while (filler.write(block) == block.size()) {
    }

    session->chat->startNewChat();
    session->send(QString(3000, QLatin1Char('d')));
    if (!waitUntil([&] { return noticeOf(*session->chat).contains("No space left on device"); }))
        return failed("no notice; it says: " + noticeOf(*session->chat));
    std::printf("notice: %s\n", qPrintable(noticeOf(*session->chat)));
    // The chat saved before stays; the new one's file may have reached the disk before the index could name it.
    if (chatsOnDisk(root) < 1)
        return failed("the stored list did not stay whole");

    filler.remove();
    if (!waitUntil([&] { return !session->chat->storedDataNotice(); }))
        return failed("the chat was not saved once space returned: " + noticeOf(*session->chat));
    session.reset();
    if (chatsOnDisk(root) != 2)
        return failed("after space returned the disk holds " + QString::number(chatsOnDisk(root)));
    return 0;
}

int readOnlyDisk(const QString &root)
{
    {
        Session session(root);
        session.send("before");
    }
    if (QProcess::execute("mount", {"-o", "remount,bind,ro", root}) != 0)
        return failed("the disk could not be made read-only");

    Session session(root);
    if (session.chat->conversations().size() != 1)
        return failed("the stored chat was not shown");
    if (!noticeOf(*session.chat).contains("Read-only file system"))
        return failed("nothing said at start; it says: " + noticeOf(*session.chat));
    std::printf("notice: %s\n", qPrintable(noticeOf(*session.chat)));
    session.chat->startNewChat();
    session.send("after");
    session.chat->waitForPendingWrites();
    if (session.defaults->flush())
        return failed("a save on a read-only disk was reported as done");
    QCoreApplication::processEvents();
    if (!noticeOf(*session.chat).contains("Read-only file system"))
        return failed("the notice went away");
    return 0;
}

// An import larger than the room left: it says that nothing was imported, and nothing of it is there, also
// at the next start.
int importOntoAFullDisk(const QString &root)
{
    auto session = std::make_unique<Session>(root);
    session->send("before");
    session->chat->waitForPendingWrites();
    if (!session->defaults->flush())
        return failed("the first chat was not saved");

    QList<Conversation> chats;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (int i = 0; i < 300; ++i) {
        chats << Conversation{.id = QUuid::createUuid(),
                              .title = QStringLiteral("imported %1").arg(i),
                              .messages = {ChatMessage{.content = QString(3000, QLatin1Char('i')), .isUser = true}},
                              .createdAt = now,
                              .updatedAt = now};
    }
    QTemporaryFile file; // off the small disk
    const QByteArray text = ChatsFile::encode(chats);
    if (!file.open() || file.write(text) != text.size() || !file.flush())
        return failed("the file to import could not be written");

    std::optional<ChatsFile::ImportResult> result;
    const auto import = [&]() -> QCoro::Task<void> { result = co_await session->chat->importConversations(file.fileName()); };
    auto running = import();
    if (!waitUntil([&] { return result.has_value(); }))
        return failed("the import did not end");
    std::printf("told: %s\n", qPrintable(result->error.value_or(QStringLiteral("imported %1").arg(result->added))));
    if (!result->error || !result->error->contains("No space left on device") || !result->error->endsWith("Nothing was imported."))
        return failed("the import was not refused for want of room");
    if (session->chat->conversations().size() != 1)
        return failed("the window lists " + QString::number(session->chat->conversations().size()) + " chats");
    session.reset();
    if (chatsOnDisk(root) != 1)
        return failed("the next start finds " + QString::number(chatsOnDisk(root)) + " chats");
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const QString root = QFile::decodeName(argv[1]);
    const QString mode = QString::fromLatin1(argv[2]);
    const int result = mode == "full"        ? fullDisk(root)
                       : mode == "read-only" ? readOnlyDisk(root)
                       : mode == "import"    ? importOntoAFullDisk(root)
                                             : 2;
    if (result == 0)
        std::printf("ok\n");
    return result;
}

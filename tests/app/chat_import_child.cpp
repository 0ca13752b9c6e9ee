// Usage: chat_import_child <file>
// Imports the chats of the file through the shared chat view model, on the settings and data folders of its
// environment, as the import action of the privacy page does, and prints what the page would tell:
// "imported <count>" or "refused <reason>". It then waits to be killed.
#include "app/ChatViewModel.h"

#include <QCoroTask>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2)
        return 2;
    ChatViewModel &chat = ChatViewModel::shared();
    const QString file = QString::fromLocal8Bit(argv[1]);
    const auto import = [&]() -> QCoro::Task<void> {
        const ChatsFile::ImportResult result = co_await chat.importConversations(file);
        if (result.error)
            std::printf("refused %s\n", qPrintable(*result.error));
        else
            std::printf("imported %d\n", result.added);
        std::fflush(stdout);
    };
    auto running = import();
    return app.exec();
}

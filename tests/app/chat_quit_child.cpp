// Usage: chat_quit_child <characters>
// Saves one chat whose message holds that many characters through the shared chat view model, quits the
// event loop at once and ends the process without the exit-time handlers: what is on disk afterwards is
// what the quit itself made durable.
#include "app/ChatViewModel.h"

#include <QGuiApplication>
#include <QTimer>
#include <cstdlib>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2)
        return 2;
    ChatViewModel &chat = ChatViewModel::shared();
    chat.appendMessage(ChatMessage{.content = QString(QString::fromLocal8Bit(argv[1]).toInt(), QLatin1Char('x')),
                                   .isUser = true});
    chat.saveMessages(); // handed to the background encoder; the quit comes right after
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    app.exec();
    std::_Exit(0);
}

// Usage: chat_kill_child <round>
// Makes and edits chats through the shared chat view model, on the settings and data folders of its
// environment, one step at a time from the event loop, until it is killed or asked to end. After each
// save it prints "saved <chat> <messages>"; every few saves it waits until they are on disk and then
// prints "durable <chat> <messages>" for every chat it made. Chats are named "r<round>c<n>": the first
// message of a chat is its name, message k is "<name> m<k>" followed by some padding. A termination
// signal quits it the ordinary way.
#include "app/ChatViewModel.h"
#include "platform/TerminationSignals.h"
#include "platform/UserDefaults.h"

#include <QGuiApplication>
#include <QMap>
#include <QTimer>
#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2)
        return 2;
    if (QString error; !TerminationSignals::quitApplicationOnTermination(error))
        return 3;
    ChatViewModel &chat = ChatViewModel::shared();
    chat.waitForConversationsLoaded();

    const QString round = QStringLiteral("r") + QString::fromLocal8Bit(argv[1]);
    const QString padding(2000, QLatin1Char('.'));
    QMap<QString, int> messageCounts;
    QString open;
    int step = 0;
    const auto say = [](const char *what, const QString &name, int messages) {
        std::printf("%s %s %d\n", what, qPrintable(name), messages);
        std::fflush(stdout);
    };

    QTimer stepper;
    QObject::connect(&stepper, &QTimer::timeout, [&] {
        if (step % 5 == 0) {
            chat.startNewChat();
            open = round + QStringLiteral("c") + QString::number(messageCounts.size());
            messageCounts.insert(open, 0);
        }
        int &count = messageCounts[open];
        const QString text = count == 0 ? open : QStringLiteral("%1 m%2 %3").arg(open).arg(count).arg(padding);
        chat.appendMessage(ChatMessage{.content = text, .isUser = true});
        chat.saveMessages();
        say("saved", open, ++count);
        if (++step % 3 == 0) {
            chat.waitForPendingWrites();
            if (UserDefaults::shared().flush()) {
                for (auto it = messageCounts.cbegin(); it != messageCounts.cend(); ++it)
                    say("durable", it.key(), it.value());
            }
        }
    });
    stepper.start(0);
    return app.exec();
}

// Usage: chat_conversion_child <settings folder> <data folder>
// Reads the chats of that settings domain as the application's start-up does, which turns a list stored
// as one value into one file per chat, and prints "read" when done. The test kills it part-way.
#include "core/ConversationFiles.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    UserDefaults defaults(QString::fromLocal8Bit(argv[1]));
    ConversationFiles chats(defaults, QStringLiteral("tavo_conversations"), QString::fromLocal8Bit(argv[2]));
    const auto read = chats.read();
    std::printf("read %lld\n", read ? static_cast<long long>(read->size()) : -1LL);
    return 0;
}

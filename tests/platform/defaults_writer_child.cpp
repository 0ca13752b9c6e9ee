// Usage: defaults_writer_child <domain folder> [append]
// Writes the key "big" with the two crash-test values in turn, forever, telling the parent on standard
// output once the first value is on disk. With "append": writes a long list of numbers under "list" once,
// then appends the next numbers to it, forever.
#include "platform/UserDefaults.h"
#include "CrashTestValues.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2 && argc != 3)
        return 2;
    UserDefaults defaults(QString::fromLocal8Bit(argv[1]));
    if (argc == 3) {
        defaults.setData(QStringLiteral("list"), crashTestList(appendTestStart));
        defaults.flush();
        std::puts("ready");
        std::fflush(stdout);
        for (int next = appendTestStart;; next += 2) {
            defaults.appendToArray(QStringLiteral("list"), QByteArray::number(next) + ',' + QByteArray::number(next + 1));
            defaults.flush();
        }
    }
    for (int round = 0;; ++round) {
        defaults.setData(QStringLiteral("big"), crashTestValue(round));
        defaults.flush();
        if (round == 0) {
            std::puts("ready");
            std::fflush(stdout);
        }
    }
}

// Usage: defaults_writer_child <domain folder>
// Writes the key "big" with the two crash-test values in turn, forever, telling the parent on standard
// output once the first value is on disk.
#include "platform/UserDefaults.h"
#include "CrashTestValues.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    UserDefaults defaults(QString::fromLocal8Bit(argv[1]));
    for (int round = 0;; ++round) {
        defaults.setData(QStringLiteral("big"), crashTestValue(round));
        defaults.flush();
        if (round == 0) {
            std::puts("ready");
            std::fflush(stdout);
        }
    }
}

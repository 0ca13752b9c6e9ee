// Usage: update_swap_child <archive> <application folder> <release public key, hex> <step>
// Installs the archive, offered as version 2, over the application folder of version 1, and ends the process
// at once, as a kill would (nothing tidied), right after the installation's step numbered <step>. Exits with 1
// when the installation ran to its end without reaching that step.
#include "update/SelfUpdateInstaller.h"

#include <QCoreApplication>
#include <unistd.h>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 5)
        return 2;
    const QString archive = QString::fromLocal8Bit(argv[1]);
    const SelfUpdateInstaller::Target target{QString::fromLocal8Bit(argv[2]), QByteArray::fromHex(argv[3]), "1"};
    const int killedAfter = QByteArray(argv[4]).toInt();
    SelfUpdateInstaller::installBlocking(archive, "2", target, [killedAfter](SelfUpdateInstaller::Step step) {
        if (int(step) == killedAfter)
            ::_exit(0);
    });
    return 1;
}

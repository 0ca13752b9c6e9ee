// Makes a chat's run folder afresh, as the next run of the chat does: `run_folder_refresh_child <key>`. The
// containment test starts it in a mount namespace of its own, where a folder is bound inside the run folder.
// Prints "refreshed" once the fresh folder is there.
#include "workspace/RunFolder.h"

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    QString error;
    QStringList skipped;
    if (RunFolder::prepare(QString::fromLocal8Bit(argv[1]), {}, skipped, error).isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    std::puts("refreshed");
    return 0;
}

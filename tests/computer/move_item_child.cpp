// Usage: move_item_child <from> <to>
// Moves `from` to `to` as the move tool does and prints its answer, then what is left at `to`.
#include "computer/DesktopFileTools.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 3)
        return 2;
    const QString to = QFile::decodeName(argv[2]);
    const DesktopResult result =
        DesktopFileTools::moveItem(QJsonObject{{"from", QFile::decodeName(argv[1])}, {"to", to}});
    std::printf("%s: %s\n", result.isError ? "error" : "ok", qPrintable(result.text));
    const QFileInfo left(to);
    std::printf("left at the destination: %s\n", left.exists() || left.isSymLink() ? "something" : "nothing");
    return 0;
}

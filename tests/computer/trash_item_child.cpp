// Usage: trash_item_child <disk> <plant>
// On `disk`, a small disk of this process's own, makes the file "notes.txt" and, with `plant` "link", this
// user's ".Trash-<uid>" as a link to a folder beside it; then trashes the file as the trash tool does and
// prints its answer, with this user's id written "<uid>" (the id differs inside a user namespace).
#include "computer/DesktopFileTools.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <cstdio>
#include <unistd.h>

int main(int argc, char *argv[])
{
    if (argc != 3)
        return 2;
    const QDir disk(QFile::decodeName(argv[1]));
    const QString trashName = ".Trash-" + QString::number(::getuid());
    QFile file(disk.filePath("notes.txt"));
    if (!file.open(QIODevice::WriteOnly) || !disk.mkdir("elsewhere") ||
        (qstrcmp(argv[2], "link") == 0 && !QFile::link(disk.filePath("elsewhere"), disk.filePath(trashName))))
        return 3;
    file.close();
    const DesktopResult result = DesktopFileTools::trashItem(QJsonObject{{"path", file.fileName()}});
    std::printf("%s: %s\n", result.isError ? "error" : "ok", qPrintable(QString(result.text).replace(trashName, ".Trash-<uid>")));
    return 0;
}

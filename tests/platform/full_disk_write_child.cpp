// Usage: full_disk_write_child <folder on a small disk of its own>
// Fills the disk, then checks that a write which no longer fits fails with the system's reason and leaves
// the old file whole, and that the same write succeeds once space returns. Prints each finding; exits
// with 0 only when all of them held.
#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <cstdio>

namespace {

int failed(const QString &what)
{
    std::printf("FAILED: %s\n", qPrintable(what));
    return 1;
}

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2)
        return 2;
    const QString folder = QFile::decodeName(argv[1]);
    const QString value = folder + "/value.json";
    const QByteArray before(1024, 'o'), after(32 * 1024, 'n');
    if (const auto error = AtomicFile::write(value, before))
        return failed("the first write: " + *error);

    QFile filler(folder + "/filler");
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failed("the filler: " + filler.errorString());
    const QByteArray block(4096, 'f');
    while (filler.write(block) == block.size()) {
    }

    const auto error = AtomicFile::write(value, after);
    if (!error)
        return failed("a write to the full disk was reported as done");
    std::printf("error: %s\n", qPrintable(*error));
    if (contentsOf(value) != before)
        return failed("the old value changed");
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    if (entries != QStringList{"filler", "value.json"})
        return failed("left behind: " + entries.join(' '));

    filler.remove();
    if (const auto again = AtomicFile::write(value, after))
        return failed("the write once space returned: " + *again);
    if (contentsOf(value) != after)
        return failed("the new value is not whole");
    std::printf("ok\n");
    return 0;
}

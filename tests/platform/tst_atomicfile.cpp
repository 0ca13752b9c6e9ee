/*
 * Checks AtomicFile on real temporary folders: each case writes, copies or removes through it,
 * then reads content, permission bits and the folder's listing back by other means. Success is an
 * empty optional and failure a text with the system's reason, so the cases compare with
 * std::nullopt or search that text. Failures are provoked by a file size limit, by a folder or a
 * missing path in the way and, where one can be made, by a small disk that a child process fills.
 * The listing matters as much as the content, because a temporary file left beside the target
 * shows only there.
 */
#include "platform/AtomicFile.h"
#include "support/FileSizeLimit.h"
#include "support/SmallDisk.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file that cannot be opened and an empty one both give an empty array, so a comparison with
// non-empty content also proves that the file is there.
QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Hidden names and folders are included, so a temporary file shows even if its name starts with a
// dot. The result is sorted by name, and expected lists must be written in that order.
QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// The mask drops the file type and leaves the permission bits. The structure starts zeroed, so a
// failed stat gives mode 0, which matches none of the modes expected here. A link is followed to
// what it points to.
mode_t modeOf(const QString &path)
{
    struct stat status {};
    ::stat(QFile::encodeName(path).constData(), &status);
    return status.st_mode & 0777;
}

} // namespace

// Qt Test runs the private slots as test cases; one ending in _data fills the rows for the slot of
// the same name, which then runs once per row. A failed QCOMPARE or QVERIFY returns from the slot
// at once, so whatever must be undone has to be undone before the check.
class AtomicFileTest : public QObject {
    Q_OBJECT
private slots:
    void writesReplacesAndCopies()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("value.json");
        QCOMPARE(AtomicFile::write(path, "first"), std::nullopt);
        QCOMPARE(contentsOf(path), QByteArray("first"));
        QCOMPARE(modeOf(path), mode_t(0600));
        QCOMPARE(AtomicFile::write(path, ""), std::nullopt);
        QCOMPARE(contentsOf(path), QByteArray());

        // A copy larger than the pieces it is made in.
        const QByteArray large(3 * 1024 * 1024 + 17, 'L');
        // The 17 extra bytes make the length 3145745, an odd number, so pieces of any even size
        // end with a short one.
        const QString source = folder.filePath("source");
        QCOMPARE(AtomicFile::write(source, large), std::nullopt);
        QCOMPARE(AtomicFile::copy(source, path), std::nullopt);
        QCOMPARE(contentsOf(path), large);

        // Pieces are written in the order they are given.
        QByteArrayList pieces{"[", large, "", "]"};
        // Only std::nullopt ends the sequence. The empty third piece still holds a value, so the
        // writer has to go on past it for the closing bracket to arrive.
        const auto nextPiece = [&pieces]() -> std::optional<QByteArray> {
            return pieces.isEmpty() ? std::nullopt : std::optional(pieces.takeFirst());
        };
        QCOMPARE(AtomicFile::writeInPieces(path, nextPiece), std::nullopt);
        QCOMPARE(contentsOf(path), "[" + large + "]");

        // A fixed mask makes the expected mode independent of who runs the test: 0666 without the
        // bits of 022 is 0644. The old mask is put back before the comparisons, since a failing
        // one would leave the slot and keep 022 for the later cases.
        const mode_t previousMask = ::umask(022);
        const auto exported = AtomicFile::write(folder.filePath("export.json"), "[]", AtomicFile::Access::usual);
        ::umask(previousMask);
        QCOMPARE(exported, std::nullopt);
        QCOMPARE(modeOf(folder.filePath("export.json")), mode_t(0644));

        // Scratch writes leave no temporary file either; one sync of the file system makes them durable.
        QCOMPARE(AtomicFile::write(folder.filePath("scratch.json"), "{}", AtomicFile::Access::ownerOnly,
                                   AtomicFile::Durability::scratch),
                 std::nullopt);
        QCOMPARE(contentsOf(folder.filePath("scratch.json")), QByteArray("{}"));
        QCOMPARE(AtomicFile::syncFileSystem(folder.path()), std::nullopt);
        QVERIFY(AtomicFile::syncFileSystem(folder.filePath("missing")).has_value());

        // The complete listing is compared, so a temporary file left by one of the writes or the
        // copy above fails here.
        QCOMPARE(entriesOf(folder.path()), (QStringList{"export.json", "scratch.json", "source", "value.json"}));
        QCOMPARE(AtomicFile::remove(path), std::nullopt);
        QCOMPARE(AtomicFile::remove(path), std::nullopt); // already gone: fine
        QVERIFY(!QFile::exists(path));
    }

    // A link where the file belongs is replaced by the file; what it pointed to is never written.
    void aLinkInThePlaceIsReplacedNotFollowed()
    {
        QTemporaryDir folder, elsewhere;
        const QString target = elsewhere.filePath("target");
        QCOMPARE(AtomicFile::write(target, "untouched"), std::nullopt);
        QVERIFY(QFile::link(target, folder.filePath("value.json")));

        // writeIn takes the descriptor of an open folder and a bare file name. The descriptor is
        // closed before the result is compared, so a failing comparison does not leak it. The
        // local variable hides the function of the same name, hence the leading colons.
        const int open = ::open(QFile::encodeName(folder.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        QVERIFY(open >= 0);
        const auto error = AtomicFile::writeIn(open, "value.json", "new");
        ::close(open);
        QCOMPARE(error, std::nullopt);
        QVERIFY(!QFileInfo(folder.filePath("value.json")).isSymLink());
        QCOMPARE(contentsOf(folder.filePath("value.json")), QByteArray("new"));
        QCOMPARE(contentsOf(target), QByteArray("untouched"));
    }

    // Every failure is reported with the system's reason, leaves the old file as it was and nothing beside it.
    void failureLeavesTheOldFile_data()
    {
        // The obstacle selects the branch in the test below; the reason is the system's English
        // message text and needs to be only a part of the reported error.
        QTest::addColumn<QString>("obstacle");
        QTest::addColumn<QString>("reason");
        QTest::newRow("the file may not grow (as on a full disk)") << "size limit" << "File too large";
        QTest::newRow("a folder where the file belongs") << "folder" << "Is a directory";
        QTest::newRow("no folder to write in") << "missing folder" << "No such file or directory";
        QTest::newRow("a copy from a file that is not there") << "missing source" << "No such file or directory";
        QTest::newRow("a copy that may not grow") << "size limit on copy" << "File too large";
        QTest::newRow("pieces that may not grow") << "size limit on pieces" << "File too large";
    }

    void failureLeavesTheOldFile()
    {
        QFETCH(QString, obstacle);
        QFETCH(QString, reason);
        QTemporaryDir folder;
        QString path = folder.filePath("value.json");
        // The old 100 bytes fit within the 4096-byte limit used below and the new 65536 do not.
        // Both files are written before a limit is set, since the source would exceed it as well.
        const QByteArray old(100, 'o');
        QCOMPARE(AtomicFile::write(path, old), std::nullopt);
        const QByteArray large(64 * 1024, 'n');
        const QString source = folder.filePath("source");
        QCOMPARE(AtomicFile::write(source, large), std::nullopt);

        std::optional<QString> error;
        if (obstacle == "size limit") {
            FileSizeLimit limit(4096);
            error = AtomicFile::write(path, large);
        } else if (obstacle == "size limit on copy") {
            FileSizeLimit limit(4096);
            error = AtomicFile::copy(source, path);
        } else if (obstacle == "size limit on pieces") {
            FileSizeLimit limit(4096);
            int asked = 0;
            error = AtomicFile::writeInPieces(path, [&]() -> std::optional<QByteArray> {
                ++asked;
                return large; // never the last: the failed write must end the asking
            });
            QCOMPARE(asked, 1);
        } else if (obstacle == "folder") {
            QVERIFY(QDir().mkpath(folder.filePath("blocked.json")));
            // The write now aims at the folder, while value.json stays beside it as a neighbour
            // that must not change.
            path = folder.filePath("blocked.json");
            error = AtomicFile::write(path, large);
        } else if (obstacle == "missing folder") {
            error = AtomicFile::write(folder.filePath("absent/value.json"), large);
        } else if (obstacle == "missing source") {
            error = AtomicFile::copy(folder.filePath("absent"), path);
        }

        QVERIFY2(error && error->contains(reason), qPrintable(error.value_or("<no error>")));
        QCOMPARE(contentsOf(folder.filePath("value.json")), old);
        QStringList expected{"source", "value.json"};
        // The listing is sorted by name and "blocked.json" comes before "source", so it belongs at
        // the front.
        if (obstacle == "folder")
            expected.prepend("blocked.json");
        QCOMPARE(entriesOf(folder.path()), expected);
    }

    // On a disk that is really full, the final buffered write fails where a library would miss it.
    void fullDiskKeepsTheOldFile()
    {
        // An empty optional means that a small disk can be made; otherwise the text says why not
        // and ends up in the skip message.
        if (const auto whyNot = SmallDisk::unavailableReason())
            QSKIP(qPrintable("A full disk cannot be made here, so the size limit rows above stand for it: " + *whyNot));
        QTemporaryDir mountPoint;
        QProcess child;
        // The child fills the disk it is given, compares the old and new contents itself and exits
        // with 0 only if each check held. Its output therefore doubles as the failure message
        // here.
        SmallDisk::start(child, mountPoint.path(), 64, FULL_DISK_WRITE_CHILD, {mountPoint.path()});
        QVERIFY(child.waitForFinished(60000));
        const QByteArray output = child.readAllStandardOutput() + child.readAllStandardError();
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, output.constData());
        // The exit code shows only that the write failed with some reason; this pins the reason to
        // the full disk.
        QVERIFY2(output.contains("error: No space left on device"), output.constData());
    }

    void leftoversAreTold_data()
    {
        // An empty target means that the name is not taken for a leftover. In the first row the
        // dot and the six letters or digits after it are cut from "a%2Eb.json.Ab12Cd", which
        // leaves "a%2Eb.json" with its percent code untouched.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("target");
        QTest::newRow("temporary file of a key") << "a%2Eb.json.Ab12Cd" << "a%2Eb.json";
        QTest::newRow("the file itself") << "a.json" << "";
        QTest::newRow("five characters") << "a.json.Ab12C" << "";
        QTest::newRow("not letters or digits") << "a.json.Ab-2Cd" << "";
        QTest::newRow("only a suffix") << ".Ab12Cd" << "";
    }

    void leftoversAreTold()
    {
        QFETCH(QString, name);
        QFETCH(QString, target);
        // No answer becomes a null string, which compares equal to the empty target in the rows.
        QCOMPARE(AtomicFile::leftoverTarget(name).value_or(QString()), target);
    }
};
OVRI_TEST(AtomicFileTest);

#include "tst_atomicfile.moc"

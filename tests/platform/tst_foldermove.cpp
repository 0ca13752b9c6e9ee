/*
 * Moves a small folder from the memory-backed /dev/shm to the temporary folder's file system,
 * where a plain rename cannot work, and examines what arrives.
 */
#include "platform/FolderMove.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>

// A folder moved to another file system arrives whole: files with their permissions, subfolders, links as
// links; the source is gone.
class FolderMoveTest : public QObject {
    Q_OBJECT
private slots:
    void folderCrossesFileSystems()
    {
        QTemporaryDir memory("/dev/shm/ovri-folder-move-XXXXXX");
        QTemporaryDir disk;
        // On one and the same device a rename would do, and the case would prove nothing about
        // copying.
        if (!memory.isValid() || QStorageInfo(memory.path()).device() == QStorageInfo(disk.path()).device())
            QSKIP("no second file system (/dev/shm) to move across");
        const QString from = memory.filePath("App");
        QVERIFY(QDir().mkpath(from + "/lib"));
        QFile program(from + "/program");
        QVERIFY(program.open(QIODevice::WriteOnly));
        program.write("#!/bin/sh\n");
        program.close();
        // This is mode 0750. Qt reports the owner's bits a second time as User when the owner
        // asks, so both sets are needed for equality.
        const QFile::Permissions executable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser
                                              | QFile::WriteUser | QFile::ExeUser | QFile::ReadGroup | QFile::ExeGroup;
        QVERIFY(program.setPermissions(executable));
        QVERIFY(QFile::link("../program", from + "/lib/link"));

        const QString to = disk.filePath("App");
        QVERIFY(FolderMove::move(from, to));

        QVERIFY(!QFileInfo::exists(from));
        QCOMPARE(QFile::permissions(to + "/program"), executable);
        QVERIFY(QFileInfo(to + "/lib/link").isSymLink());
        // The link's text is relative, so after the move it must resolve to the program in the new
        // folder.
        QCOMPARE(QFileInfo(to + "/lib/link").symLinkTarget(), to + "/program");
        QVERIFY(!FolderMove::move(disk.filePath("missing"), disk.filePath("elsewhere")));
    }
};
OVRI_TEST(FolderMoveTest);

#include "tst_foldermove.moc"

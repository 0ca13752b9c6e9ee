/*
 * Checks where the app's data folder lies, who may read it and when a folder under an older name
 * is taken over. Asking AppDataLocation for the directory is itself the step under test: the call
 * creates or moves folders, so what lies in the data home beforehand decides the outcome.
 */
#include "core/AppDataLocation.h"
#include "support/TestEnvironment.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QTest>

class DataFolderTest : public QObject {
    Q_OBJECT
private:
    static void writeFile(const QString &path, const QByteArray &contents)
    {
        // Opening a file does not create missing folders, so its parents are made first.
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }
    // A missing file reads as empty, so a match with non-empty contents also proves that the file
    // exists.
    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    void freshFolderIsPrivate()
    {
        TestEnvironment env;
        QCOMPARE(AppDataLocation::directory(), env.dataHome() + "/Ovri");
        QCOMPARE(QFileInfo(AppDataLocation::directory()).permissions() & (QFile::ReadGroup | QFile::ReadOther),
                 QFile::Permissions());
        const QString attachments = AppDataLocation::subfolder(AppDataLocation::attachmentsFolderName);
        QCOMPARE(attachments, env.dataHome() + "/Ovri/Attachments");
        QVERIFY(QFileInfo(attachments).isDir());
    }

    void olderFolderMovesIntoPlace()
    {
        TestEnvironment env;
        writeFile(env.dataHome() + "/TavoChat/Attachments/a.png", "png");
        QCOMPARE(AppDataLocation::directory(), env.dataHome() + "/Ovri");
        QCOMPARE(readFile(env.dataHome() + "/Ovri/Attachments/a.png"), QByteArray("png"));
        // The folder must be moved, not copied.
        QVERIFY(!QFileInfo::exists(env.dataHome() + "/TavoChat"));
    }

    void olderFolderIsLeftAloneWhenBothExist()
    {
        TestEnvironment env;
        writeFile(env.dataHome() + "/TavoChat/Attachments/old.png", "old");
        writeFile(env.dataHome() + "/Ovri/Attachments/new.png", "new");
        // Called for its effect on the disk.
        AppDataLocation::directory();
        QCOMPARE(readFile(env.dataHome() + "/TavoChat/Attachments/old.png"), QByteArray("old"));
        QCOMPARE(QDir(env.dataHome() + "/Ovri/Attachments").entryList(QDir::Files), QStringList{"new.png"});
    }

    void theMoveHappensOnce()
    {
        TestEnvironment env;
        AppDataLocation::directory();
        // An older folder that appears later (another copy of an old build) is not moved over.
        writeFile(env.dataHome() + "/TavoChat/late.txt", "late");
        // With this folder gone, the disk looks just as it does before a first move. The call
        // below must still make a new folder, so it cannot go by the disk alone.
        QDir(env.dataHome() + "/Ovri").removeRecursively();
        AppDataLocation::directory();
        QVERIFY(QFileInfo::exists(env.dataHome() + "/TavoChat/late.txt"));
        QVERIFY(QFileInfo(env.dataHome() + "/Ovri").isDir());
    }
};
OVRI_TEST(DataFolderTest);

#include "tst_datafolder.moc"

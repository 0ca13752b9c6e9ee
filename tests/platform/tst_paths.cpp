/*
 * Checks that the configuration and data folders exist once their paths have been asked for, end
 * in "/Ovri" and give no read permission to the group or others.
 */
#include "platform/AppPaths.h"
#include "support/TestMain.h"

#include <QFileInfo>
#include <QTest>

class PathsTest : public QObject {
    Q_OBJECT
private slots:
    void foldersArePrivate()
    {
        for (const QString &folder : {AppPaths::configFolder(), AppPaths::dataFolder()}) {
            QVERIFY(folder.endsWith("/Ovri"));
            QFileInfo info(folder);
            QVERIFY(info.isDir());
            QCOMPARE(info.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
        }
    }
};
OVRI_TEST(PathsTest);

#include "tst_paths.moc"

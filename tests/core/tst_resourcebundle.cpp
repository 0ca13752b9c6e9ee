#include "core/ResourceBundle.h"
#include "support/TestMain.h"

#include <QDir>
#include <QTest>

class ResourceBundleTest : public QObject {
    Q_OBJECT
private slots:
    void filesAreCompiledIn()
    {
        QCOMPARE(ResourceBundle::root(), QString(":/resources"));
        const QStringList files = QDir(ResourceBundle::root()).entryList(QDir::Files | QDir::Hidden);
        QVERIFY(!files.isEmpty());
        QVERIFY(QFile::exists(ResourceBundle::path(files.first())));
    }

    void addressesForQml()
    {
        QCOMPARE(ResourceBundle::url("fonts/IBMPlexSans-Regular.ttf"),
                 QUrl("qrc:/resources/fonts/IBMPlexSans-Regular.ttf"));
        QCOMPARE(ResourceBundle::path("logos/openai.png"), QString(":/resources/logos/openai.png"));
    }
};
OVRI_TEST(ResourceBundleTest);

#include "tst_resourcebundle.moc"

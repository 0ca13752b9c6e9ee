/*
 * Runs the credential store against a live keyring and compares what it reads back with what a
 * separate lookup tool finds. Each case uses its own random account, so items left by another case
 * or an aborted run cannot disturb it. The last case starts a child whose session bus address
 * leads nowhere, and checks its message and that the key was left neither in the keyring nor in a
 * file.
 */
#include "support/SecretTool.h"
#include "platform/SecretServiceCredentialStore.h"
#include "support/TestEnvironment.h"
#include "support/TestMain.h"

#include <QDirIterator>
#include <QProcess>
#include <QTest>
#include <QUuid>

class SecretServiceTest : public QObject {
    Q_OBJECT
private:
    static QString freshAccount() { return "test-" + QUuid::createUuid().toString(QUuid::WithoutBraces); }

private slots:
    // Qt Test calls this before each test function, so the keyring requirement applies to all the
    // cases.
    void init() { REQUIRE_PRIVATE_KEYRING(); }

    void writeReplaceRemove()
    {
        SecretServiceCredentialStore store;
        const QString account = freshAccount();
        QCOMPARE(store.read(account), std::nullopt);

        store.write(account, "first");
        QCOMPARE(store.read(account), QString("first"));
        store.write(account, "sëcond ✓");
        QCOMPARE(store.read(account), QString("sëcond ✓"));
        // The item is an ordinary Secret Service item: other programs find it under our service name.
        QCOMPARE(secretToolLookup(account), QString("sëcond ✓"));

        store.remove(account);
        QCOMPARE(store.read(account), std::nullopt);
        QCOMPARE(secretToolLookup(account), QString());
        store.remove(account); // removing what is gone is fine
    }

    void accountsAreCaseSensitive()
    {
        SecretServiceCredentialStore store;
        const QString account = freshAccount();
        store.write(account, "lower");
        // The "test-" prefix guarantees letters, so the upper-case name always differs from the
        // original.
        store.write(account.toUpper(), "upper");
        QCOMPARE(store.read(account), QString("lower"));
        QCOMPARE(store.read(account.toUpper()), QString("upper"));
        store.remove(account);
        store.remove(account.toUpper());
    }

    // With no Secret Service reachable, saving fails with a clear message and the key is kept nowhere.
    void noSecretServiceMeansAClearFailure()
    {
        TestEnvironment env;
        const QString account = freshAccount();
        // The random part means that a match found in a file can only come from this run.
        const QString key = "sk-never-stored-" + QUuid::createUuid().toString(QUuid::Id128);

        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Only the child gets the dead address; the lookup further down still asks the keyring
        // this process uses.
        environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + env.root() + "/no-bus");
        child.setProcessEnvironment(environment);
        child.start(SAVE_KEY_CHILD, {account, key});
        QVERIFY(child.waitForFinished(30000));
        const QString output = QString::fromUtf8(child.readAllStandardOutput()).trimmed();
        // The child exits with 1 when the store throws its error; 2 would mean wrong arguments.
        QCOMPARE(child.exitCode(), 1);
        QVERIFY2(output.startsWith("No keyring is running, so the key could not be saved."), qPrintable(output));

        QCOMPARE(secretToolLookup(account), QString());
        for (QDirIterator it(env.root(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
            QFile file(it.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY2(!file.readAll().contains(key.toUtf8()), qPrintable(file.fileName()));
        }
    }
};
OVRI_TEST(SecretServiceTest);

#include "tst_credentialstore.moc"

#include "platform/DefaultsKeyFiles.h"
#include "platform/UserDefaults.h"
#include "support/FailingFsync.h"
#include "support/TestEnvironment.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

namespace {
// "<from>,…,<to - 1>"
QByteArray numberList(int from, int to)
{
    QByteArray list;
    for (int i = from; i < to; ++i)
        list += (i > from ? "," : "") + QByteArray::number(i);
    return list;
}
} // namespace

class UserDefaultsTest : public QObject {
    Q_OBJECT
private slots:
    void valuesSurviveARestart_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("true") << "ovri_always_allow_tool_calls" << QJsonValue(true);
        QTest::newRow("false") << "flag" << QJsonValue(false);
        QTest::newRow("integer") << "ovri_local_api_server_port" << QJsonValue(1234);
        QTest::newRow("fraction") << "app_font_size" << QJsonValue(13.5);
        QTest::newRow("text") << "selected_model_id" << QJsonValue("gpt — “quoted” ✓ \n line");
        QTest::newRow("empty text") << "custom_instructions" << QJsonValue("");
        QTest::newRow("null") << "nothing" << QJsonValue(QJsonValue::Null);
        QTest::newRow("array") << "tavo_conversations" << QJsonValue(QJsonArray{1, "two", QJsonObject{{"three", 3}}});
        QTest::newRow("empty array") << "model_favorites" << QJsonValue(QJsonArray());
        QTest::newRow("object") << "model_custom_nicknames" << QJsonValue(QJsonObject{{"a", "b"}});
        // Keys that are not plain file names still get one file each, inside the domain's folder.
        QTest::newRow("slashes") << "a/b/../../c" << QJsonValue("x");
        QTest::newRow("dot dot") << ".." << QJsonValue("x");
        QTest::newRow("hidden") << ".hidden" << QJsonValue("x");
        QTest::newRow("looks like a key file") << "x.json" << QJsonValue("x");
        QTest::newRow("percent") << "100%" << QJsonValue("x");
        QTest::newRow("unicode") << "schlüssel 鍵" << QJsonValue("x");
    }
    void valuesSurviveARestart()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        TestEnvironment env;
        auto defaults = env.openDefaults();
        defaults->setValue(key, value);
        QCOMPARE(defaults->value(key), value);
        defaults.reset();

        defaults = env.openDefaults();
        QCOMPARE(defaults->keys(), QStringList{key});
        QCOMPARE(defaults->value(key), value);
        const QStringList files = QDir(env.defaultsFolder()).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(files.size(), 1);
        QVERIFY(QRegularExpression("^[A-Za-z0-9_%-]+\\.json$").match(files.first()).hasMatch());
    }

    void encodedDataIsKeptAsGiven()
    {
        TestEnvironment env;
        auto defaults = env.openDefaults();
        const QByteArray json = R"([{"id":"A"},{"id":"B"}])";
        defaults->setData("tavo_projects", json);
        QCOMPARE(defaults->data("tavo_projects"), json);
        QCOMPARE(defaults->value("tavo_projects").toArray().size(), 2);
        defaults.reset();
        QCOMPARE(env.openDefaults()->data("tavo_projects"), json);
    }

    void valuesAreReadWhenFirstAskedFor()
    {
        // Opening lists the keys; each file is read at the first question about its value, so a value
        // rewritten on disk after the opening but before that question is the one seen.
        TestEnvironment env;
        auto defaults = env.openDefaults();
        defaults->setValue("early", "before");
        defaults->setValue("late", "before");
        defaults.reset();

        defaults = env.openDefaults();
        QCOMPARE(defaults->value("early"), QJsonValue("before"));
        QCOMPARE(DefaultsKeyFiles::write(env.defaultsFolder(), "early", "\"after\""), std::nullopt);
        QCOMPARE(DefaultsKeyFiles::write(env.defaultsFolder(), "late", "\"after\""), std::nullopt);
        QCOMPARE(defaults->keys(), (QStringList{"early", "late"}));
        QCOMPARE(defaults->value("early"), QJsonValue("before")); // read once, kept
        QCOMPARE(defaults->value("late"), QJsonValue("after"));

        // A file gone before its first read is a key without a value.
        defaults->setValue("gone", 1);
        defaults.reset();
        defaults = env.openDefaults();
        QVERIFY(QFile::remove(env.defaultsFolder() + "/gone.json"));
        QVERIFY(defaults->value("gone").isUndefined());
        QVERIFY(!defaults->contains("gone"));
    }

    void aLargeValueIsKeptOnlyUntilItIsOnDisk()
    {
        // A long list is read from its file whenever asked for, so a file rewritten behind the domain's back
        // shows; until a change of it is written it comes from memory, even when the write fails.
        TestEnvironment env;
        auto defaults = env.openDefaults();
        const QByteArray large = '"' + QByteArray(100'000, 'a') + '"';
        const QByteArray rewritten = '"' + QByteArray(100'000, 'b') + '"';
        defaults->setData("list", large);
        defaults->setData("small", "1");
        QVERIFY(defaults->flush());
        QCOMPARE(DefaultsKeyFiles::write(env.defaultsFolder(), "list", rewritten), std::nullopt);
        QCOMPARE(DefaultsKeyFiles::write(env.defaultsFolder(), "small", "2"), std::nullopt);
        QCOMPARE(defaults->data("list"), rewritten);
        QCOMPARE(defaults->data("small"), "1"); // a small value stays in memory

        QVERIFY(QFile::remove(defaults->folder() + "/" + DefaultsKeyFiles::fileNameForKey("list")));
        QVERIFY(QDir().mkpath(defaults->folder() + "/" + DefaultsKeyFiles::fileNameForKey("list")));
        defaults->setData("list", large);
        QVERIFY(!defaults->flush());
        QCOMPARE(defaults->data("list"), large);
        QVERIFY(QDir(defaults->folder() + "/" + DefaultsKeyFiles::fileNameForKey("list")).removeRecursively());
        QVERIFY(defaults->flush());
        QCOMPARE(env.openDefaults()->data("list"), large);
    }

    // Elements appended to a list: a small one changes in memory; a large one only on disk, where the
    // elements are added to its file in place, the bytes before them untouched.
    void appendingAddsOnlyTheNewElements()
    {
        TestEnvironment env;
        auto defaults = env.openDefaults();
        defaults->appendToArray("new", "1");
        defaults->appendToArray("new", "2,3");
        defaults->setData("empty", " [ ]\n");
        defaults->appendToArray("empty", "{}");
        defaults->setData("text", "\"abc\"");
        defaults->appendToArray("text", "1"); // no list: refused
        QCOMPARE(defaults->data("new"), "[1,2,3]");
        QCOMPARE(defaults->value("empty"), QJsonArray{QJsonObject()});
        QCOMPARE(defaults->data("text"), "\"abc\"");

        QByteArray large = "[";
        for (int i = 0; i < 20000; ++i)
            large += (i ? "," : "") + QByteArray::number(i);
        large += "]\n";
        defaults->setData("large", large);
        QVERIFY(defaults->flush()); // on disk, and out of memory
        const QString path = defaults->folder() + "/" + DefaultsKeyFiles::fileNameForKey("large");
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        defaults->appendToArray("large", "20000");
        defaults->appendToArray("large", "20001,20002");
        const QByteArray expected = large.left(large.lastIndexOf(']')) + ",20000,20001,20002]";
        QCOMPARE(defaults->data("large"), expected);
        // The file opened before the appends is the one that holds them: added in place, not replaced.
        QCOMPARE(file.readAll(), expected);
        QCOMPARE(env.openDefaults()->data("large"), expected);
        QCOMPARE(env.openDefaults()->data("new"), "[1,2,3]");
        QCOMPARE(QDir(env.defaultsFolder()).entryList({"*-append*"}, QDir::Files | QDir::Hidden), QStringList());
    }

    // Appends to a long list while the disk reports write-back errors, on the append, on putting the old end
    // back, and on the next try: however the tries fall, every element ends up in the list once.
    void appendsThroughWriteBackErrorsAreStoredOnce_data()
    {
        QTest::addColumn<int>("failures");
        QTest::newRow("the append's") << 1;
        QTest::newRow("the append's and the undoing's") << 2;
        QTest::newRow("the append's, the undoing's and the next try's") << 3;
    }
    void appendsThroughWriteBackErrorsAreStoredOnce()
    {
        QFETCH(int, failures);
        TestEnvironment env;
        auto defaults = env.openDefaults();
        defaults->setData("list", '[' + numberList(0, 20000) + ']');
        QVERIFY(defaults->flush()); // on disk, and out of memory
        const QString listFile = env.defaultsFolder() + '/' + DefaultsKeyFiles::fileNameForKey("list");
        {
            const FailingFsync failing(listFile, failures);
            defaults->appendToArray("list", "20000,20001");
            defaults->flush();
            defaults->appendToArray("list", "20002"); // waits behind the one that failed
            while (failing.left() > 0)
                defaults->flush();
        }
        QVERIFY(defaults->flush());
        defaults->appendToArray("list", "20003");
        QVERIFY(defaults->flush());

        const QByteArray expected = '[' + numberList(0, 20004) + ']';
        QCOMPARE(defaults->data("list"), expected);
        defaults.reset();
        QCOMPARE(env.openDefaults()->data("list"), expected);
        QCOMPARE(QDir(env.defaultsFolder()).entryList({"*-append*"}, QDir::Files | QDir::Hidden), QStringList());
    }

    // A long value is handed over in pieces, in order; a small one in memory as one.
    void valuesAreReadInPieces()
    {
        TestEnvironment env;
        auto defaults = env.openDefaults();
        const QByteArray large = '"' + QByteArray(200'000, 'x') + '"';
        defaults->setData("large", large);
        defaults->setData("small", "[1]");
        QVERIFY(defaults->flush());
        QList<QByteArray> pieces;
        QVERIFY(defaults->readInPieces("large", 65536, [&pieces](QByteArrayView piece) { pieces << piece.toByteArray(); }));
        QCOMPARE(pieces.size(), 4);
        QCOMPARE(pieces.join(), large);
        pieces.clear();
        QVERIFY(defaults->readInPieces("small", 1, [&pieces](QByteArrayView piece) { pieces << piece.toByteArray(); }));
        QCOMPARE(pieces, QList<QByteArray>{"[1]"});
        QVERIFY(!defaults->readInPieces("absent", 1, [](QByteArrayView) {}));
    }

    void unreadableValueIsUndefinedButItsBytesStay()
    {
        TestEnvironment env;
        QDir().mkpath(env.defaultsFolder());
        QFile file(env.defaultsFolder() + "/tavo_conversations.json");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[{\"id\": broken");
        file.close();

        auto defaults = env.openDefaults();
        QVERIFY(defaults->contains("tavo_conversations"));
        QVERIFY(defaults->value("tavo_conversations").isUndefined());
        QCOMPARE(defaults->data("tavo_conversations"), QByteArray("[{\"id\": broken"));
        QVERIFY(defaults->value("absent").isUndefined());
        QVERIFY(defaults->data("absent").isEmpty());
    }

    // A value that is there but cannot be used is never replaced: one that is no JSON is copied aside
    // first (or, with nowhere to keep a copy, left as it is), one that cannot be read stays as it is. Each is
    // listed once, with where it is.
    void unusableValuesAreNeverReplaced_data()
    {
        QTest::addColumn<bool>("cutShort");
        QTest::addColumn<bool>("withDataFolder");
        QTest::newRow("cut short, kept aside") << true << true;
        QTest::newRow("cut short, nowhere to keep it") << true << false;
        QTest::newRow("a folder in its place") << false << true;
    }
    void unusableValuesAreNeverReplaced()
    {
        QFETCH(bool, cutShort);
        QFETCH(bool, withDataFolder);
        TestEnvironment env;
        const QString path = env.defaultsFolder() + "/theme.json";
        QDir().mkpath(cutShort ? env.defaultsFolder() : path + "/inside");
        if (cutShort) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("\"da");
        }
        const QString dataFolder = env.dataHome() + "/Ovri";
        auto defaults = withDataFolder ? std::make_unique<UserDefaults>(env.defaultsFolder(), dataFolder)
                                       : std::make_unique<UserDefaults>(env.defaultsFolder());
        QSignalSpy told(defaults.get(), &UserDefaults::unusableValuesChanged);
        QVERIFY(defaults->value("theme").isUndefined());
        QVERIFY(defaults->value("theme").isUndefined()); // listed once
        QTRY_COMPARE(told.size(), 1);
        QCOMPARE(defaults->unusableValues().size(), 1);
        const UserDefaults::UnusableValue found = defaults->unusableValues().first();
        QCOMPARE(found.key, "theme");
        QCOMPARE(found.filePath, path);
        QCOMPARE(found.isRefusingChanges, !(cutShort && withDataFolder));
        QCOMPARE(found.readFailure, cutShort ? std::nullopt : std::optional<QString>("Is a directory"));

        defaults->setValue("theme", "light");
        defaults->flush();
        if (!found.isRefusingChanges) {
            QFile copy(*found.keptAsidePath);
            QVERIFY(copy.open(QIODevice::ReadOnly));
            QCOMPARE(copy.readAll(), "\"da");
            QCOMPARE(env.openDefaults()->value("theme"), QJsonValue("light"));
            return;
        }
        QCOMPARE(found.keptAsidePath, std::nullopt);
        if (cutShort) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), "\"da");
        } else {
            QVERIFY(QFileInfo(path + "/inside").isDir());
        }
    }

    void removalDeletesTheFile()
    {
        TestEnvironment env;
        auto defaults = env.openDefaults();
        defaults->setValue("a", 1);
        defaults->setValue("b", 2);
        defaults->flush();
        defaults->remove("a");
        defaults->setValue("b", QJsonValue::Undefined); // an undefined value is a removal too
        QVERIFY(!defaults->contains("a"));
        defaults->flush();
        QCOMPARE(QDir(env.defaultsFolder()).entryList(QDir::Files), QStringList());
        defaults.reset();
        QVERIFY(env.openDefaults()->keys().isEmpty());
    }

    void latestValueWins()
    {
        TestEnvironment env;
        auto defaults = env.openDefaults();
        for (int i = 0; i <= 500; ++i) {
            defaults->setValue("counter", i);
            if (i % 7 == 0)
                defaults->remove("counter");
        }
        defaults.reset();
        QCOMPARE(env.openDefaults()->value("counter"), QJsonValue(500));
    }

    void flushSaysWhenAValueCouldNotBeWritten()
    {
        TestEnvironment env;
        auto defaults = env.openDefaults();
        defaults->setValue("fine", 1);
        QVERIFY(defaults->flush());
        // A folder where the key's file belongs: the write fails (even for root), the value stays in memory.
        QVERIFY(QDir().mkpath(defaults->folder() + "/" + DefaultsKeyFiles::fileNameForKey("blocked")));
        QSignalSpy told(defaults.get(), &UserDefaults::writeFailureChanged);
        defaults->setValue("blocked", 2);
        QVERIFY(!defaults->flush());
        QCOMPARE(defaults->value("blocked"), QJsonValue(2));
        QCOMPARE(defaults->writeFailure(), "Is a directory");
        QTRY_COMPARE(told.size(), 1);

        // The change was kept: once the way is clear it is written, and the failure is over.
        QVERIFY(QDir(defaults->folder() + "/" + DefaultsKeyFiles::fileNameForKey("blocked")).removeRecursively());
        QVERIFY(defaults->flush());
        QCOMPARE(defaults->writeFailure(), std::nullopt);
        QTRY_COMPARE(told.size(), 2);
        QCOMPARE(env.openDefaults()->value("blocked"), QJsonValue(2));
    }

    void strayFilesAreNotKeys()
    {
        TestEnvironment env;
        const QString folder = env.defaultsFolder();
        QDir().mkpath(folder);
        for (const char *name : {"notes.txt", "a.json.Ab12Cd", "a%2ejson.json", ".json"}) {
            QFile file(folder + "/" + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("1");
        }
        auto defaults = env.openDefaults();
        QVERIFY(defaults->keys().isEmpty());
        // The interrupted write's temporary file is cleared away; files that are not ours stay.
        QVERIFY(!QFile::exists(folder + "/a.json.Ab12Cd"));
        QVERIFY(QFile::exists(folder + "/notes.txt"));
    }

    void domainFolderIsPrivate()
    {
        TestEnvironment env;
        auto defaults = env.openDefaults();
        defaults->setValue("k", "v");
        defaults->flush();
        QCOMPARE(QFileInfo(env.defaultsFolder()).permissions() & (QFile::ReadGroup | QFile::ReadOther),
                 QFile::Permissions());
        QCOMPARE(QFileInfo(env.defaultsFolder() + "/k.json").permissions()
                     & (QFile::ReadGroup | QFile::ReadOther),
                 QFile::Permissions());
    }

    void sharedDomainLivesUnderTheSettingsFolder()
    {
        QCOMPARE(UserDefaults::shared().folder(),
                 QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")) + "/Ovri/defaults");
    }

    void olderDomainIsReadOnly()
    {
        TestEnvironment env;
        QVERIFY(!UserDefaults::olderDomain("TavoChat"));
        {
            auto writer = env.openDefaults("TavoChat");
            writer->setValue("tavo_conversations", QJsonArray{1});
        }
        auto older = UserDefaults::olderDomain("TavoChat");
        QVERIFY(older);
        QCOMPARE(older->value("tavo_conversations"), QJsonValue(QJsonArray{1}));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("read-only"));
        older->setValue("tavo_conversations", QJsonArray());
        older->flush();
        QCOMPARE(older->value("tavo_conversations"), QJsonValue(QJsonArray{1}));
        QCOMPARE(env.openDefaults("TavoChat")->value("tavo_conversations"), QJsonValue(QJsonArray{1}));
    }
};
OVRI_TEST(UserDefaultsTest);

#include "tst_userdefaults.moc"

#include "InspectedOvri.h"
#include "ViewTreeQueries.h"
#include "platform/AppPaths.h"
#include "platform/DefaultsKeyFiles.h"
#include "support/TestEnvironment.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTest>

#include <unistd.h>

namespace {

// Every value the program reads at start, each with a value an earlier run could have stored. (The web-search
// switch and the memory are read at their first use; the same holds for them then.)
const QList<std::pair<QString, QByteArray>> storedAtStart{
    {"custom_instructions", "\"Always answer in Portuguese; I am a nurse\""},
    {"selected_model_id", "\"gpt-4o-mini\""},
    {"app_theme", "\"dark\""},
    {"app_font_size", "\"large\""},
    {"app_accent_color", "\"green\""},
    {"app_show_token_speed", "false"},
    {"ovri_always_allow_tool_calls", "false"},
    {"model_favorites", "[\"gpt-4o-mini\",\"llama3\"]"},
    {"model_custom_nicknames", "{\"llama3\":\"Llama at home\"}"},
    {"tavo_projects", "[{\"createdAt\":757382400,\"id\":\"6F4A1D0B-1C84-4A1E-9B7E-0E3C2F5D6A71\",\"name\":\"Garden\"}]"},
};

// How a stored value cannot be read at start.
enum class Damage { CutShort, NotReadable };

QString keyFile(const QString &key)
{
    return AppPaths::configFolder() + "/defaults/" + DefaultsKeyFiles::fileNameForKey(key);
}

// The first half of `json`, which no JSON reader takes.
QByteArray cutShort(const QByteArray &json)
{
    return json.left(json.size() / 2);
}

bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Makes the value at `path` one this user cannot read: as another user's file would be after a launch with
// sudo; as root, who reads every file, a folder in its place.
void makeNotReadable(const QString &path)
{
    if (::geteuid() == 0) {
        QVERIFY(QFile::remove(path) && QDir().mkpath(path + "/inside"));
    } else {
        QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
    }
}

// Whether the value at `path` is still the unreadable one makeNotReadable() left, holding `stored`.
bool staysAsLeft(const QString &path, const QByteArray &stored)
{
    if (::geteuid() == 0)
        return QFileInfo(path + "/inside").isDir();
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return contents(path) == stored;
}

QProcessEnvironment offscreenEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    return environment;
}

} // namespace

// The program started on values it cannot read (a file cut short, or one owned by another user after a
// launch with sudo) writes nothing over any of them: each is left as it is, or kept aside in the Recovered
// folder, and the window says where.
class UnreadableStartTest : public QObject {
    Q_OBJECT
private slots:
    void valuesThatCannotBeReadAreLeftOrKeptAside_data()
    {
        QTest::addColumn<Damage>("damage");
        QTest::newRow("cut short") << Damage::CutShort;
        QTest::newRow("another user's") << Damage::NotReadable;
    }
    void valuesThatCannotBeReadAreLeftOrKeptAside()
    {
        QFETCH(Damage, damage);
        TestEnvironment env;
        QVERIFY(QDir().mkpath(AppPaths::configFolder() + "/defaults"));
        for (const auto &[key, stored] : storedAtStart) {
            QVERIFY(write(keyFile(key), damage == Damage::CutShort ? cutShort(stored) : stored));
            if (damage == Damage::NotReadable)
                makeNotReadable(keyFile(key));
        }

        QString notice;
        QStringList untold;
        {
            InspectedOvri ovri(offscreenEnvironment(), env.root());
            const bool toldOfEach = QTest::qWaitFor([&] {
                notice = ViewTree::text(ViewTree::first(ovri.snapshot(), "storedDataNotice"));
                untold.clear();
                for (const auto &[key, stored] : storedAtStart) {
                    if (!notice.contains(keyFile(key)) && !notice.contains("/Recovered/" + key + "-"))
                        untold << key;
                }
                return untold.isEmpty();
            }, 60000);
            QVERIFY2(toldOfEach, qPrintable("not told of " + untold.join(", ")));
        } // the program quits, writing what it holds

        const QString recovered = AppPaths::dataFolder() + "/Recovered/";
        for (const auto &[key, stored] : storedAtStart) {
            const QString path = keyFile(key);
            if (damage == Damage::NotReadable) {
                QVERIFY2(notice.contains(" They were left unchanged in " + path + ", and changes to them are not saved."),
                         qPrintable(key + '\n' + notice));
                QVERIFY2(staysAsLeft(path, stored), qPrintable(key));
                continue;
            }
            QCOMPARE(contents(path), cutShort(stored)); // nothing written over it
            // The window names the copy, which holds the value as it was found.
            const QRegularExpression copyName(QRegularExpression::escape(recovered + key) + "-[0-9TZ]+\\.json");
            const QRegularExpressionMatch copy = copyName.match(notice);
            QVERIFY2(copy.hasMatch(), qPrintable(key + '\n' + notice));
            QCOMPARE(contents(copy.captured()), cutShort(stored));
        }
    }
};

OVRI_TEST(UnreadableStartTest);
#include "tst_unreadablestart.moc"

/*
 * Checks opening and quitting applications, addresses and paths on a desktop made up for the test.
 * A temporary home holds two shell scripts with desktop entries: one records what it is asked to
 * open, the other keeps running until it is stopped. The tools start them as separate processes,
 * so the tests learn what happened from files the scripts write, and poll for those files with a
 * time limit. Lookup of entries and splitting of Exec values are also tested directly.
 */
#include "DesktopCalls.h"
#include "TemporaryHome.h"
#include "platform/DesktopEntries.h"
#include "support/TestMain.h"

#include <csignal>

namespace {

// A temporary home whose desktop knows two applications through desktop entries: a recorder, the default
// for web addresses, text files and folders, that writes down what it was asked to open; and a clock that
// runs until it is asked to quit and writes down its process id.
struct DesktopWithApplications : TemporaryHome {
    // Both paths build on the base's path, which is ready by then because a base is constructed
    // before the members.
    QString log = path + "/opened.log";
    QString clockPid = path + "/clock.pid";

    DesktopWithApplications()
    {
        // The shell's printf repeats its format for each argument, so each opened item takes one
        // line, and appending keeps the lines of earlier launches.
        script("recorder.sh", "printf '%s\\n' \"$@\" >> '" + log + "'");
        entry("ovri-recorder", "Ovri Recorder", path + "/recorder.sh %u",
              "MimeType=x-scheme-handler/http;x-scheme-handler/https;text/plain;inode/directory;\n");
        // The MimeType line only says what the recorder can open. This list makes it the default,
        // so the test does not depend on the applications installed on the machine.
        write(".config/mimeapps.list", QByteArray("[Default Applications]\n"
                                                  "x-scheme-handler/http=ovri-recorder.desktop\n"
                                                  "x-scheme-handler/https=ovri-recorder.desktop\n"
                                                  "text/plain=ovri-recorder.desktop\n"
                                                  "inode/directory=ovri-recorder.desktop\n"));
        // $$ is the process id of the shell running the script. The loop has no end of its own, so
        // the process stops only when it is signalled.
        script("clock.sh", "echo $$ > '" + clockPid + "'\nwhile :; do sleep 1; done");
        entry("ovri-test-clock", "Ovri Test Clock", path + "/clock.sh");
    }
    // Stops a clock that a failed test left running. This body runs before the base and its
    // temporary folder are destroyed, so the pid file can still be read. The check for 0 matters:
    // kill with pid 0 would signal the test's own process group.
    ~DesktopWithApplications()
    {
        if (const qint64 pid = clock())
            ::kill(pid_t(pid), SIGKILL);
    }

    void script(const QString &name, const QString &body) const
    {
        write(name, ("#!/bin/sh\n" + body + "\n").toUtf8());
        // A freshly written file is not executable, and the entries start these scripts directly
        // by path.
        QFile(path + '/' + name).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The text in `more` is appended as it stands, so it must consist of whole key lines, each
    // with its line break.
    void entry(const QString &id, const QString &name, const QString &exec, const QString &more = {}) const
    {
        write(".local/share/applications/" + id + ".desktop",
              ("[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + exec + "\n" + more).toUtf8());
    }

    // Gives an empty list while the recorder has not yet written anything, which lets callers poll
    // it.
    QStringList opened() const
    {
        QFile file(log);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)
                                              : QStringList();
    }
    // Gives 0 both when the file is missing and when the shell has created it but not yet written
    // the id, so a value above 0 means the clock has started.
    qint64 clock() const
    {
        QFile file(clockPid);
        return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong() : 0;
    }
};

// True while the process runs (an ended one that nobody has collected yet counts as ended).
bool isRunning(qint64 pid)
{
    // The stat line reads like "42 (clock.sh) Z 1 …". The name in brackets may itself contain
    // spaces or brackets, so the search is for the last ')', and two characters further on stands
    // the state letter. Here ')' is at index 12 and the state at 14; Z marks a process that has
    // ended but has not been collected.
    QFile stat("/proc/" + QString::number(pid) + "/stat");
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray fields = stat.readAll();
    return fields.mid(fields.lastIndexOf(')') + 2, 1) != "Z";
}

} // namespace

class DesktopAppToolsTest : public QObject {
    Q_OBJECT
private slots:
    void addressesAndPathsOpenWithTheirDefaultApplications()
    {
        DesktopWithApplications desktop;
        desktop.write("notes.txt", QByteArray("hello\n"));
        QDir(desktop.path).mkdir("folder");
        QCOMPARE(call(DesktopTool::open_url, {{"url", "  https://example.com/a?b=1  "}}),
                 (DesktopResult{false, "Opened https://example.com/a?b=1 in the default browser."}));
        QCOMPARE(call(DesktopTool::open_path, {{"path", "~/notes.txt"}}),
                 (DesktopResult{false, "Opened " + desktop.path + "/notes.txt."}));
        // The text "true" is not the boolean true, so this is a plain open and the recorder gets
        // the folder. The answer also shows the path without its trailing slash.
        QCOMPARE(call(DesktopTool::open_path, {{"path", "~/folder/"}, {"reveal", "true"}}),
                 (DesktopResult{false, "Opened " + desktop.path + "/folder."}));
        QCOMPARE(call(DesktopTool::open_path, {{"path", "~/gone"}}),
                 (DesktopResult{true, "No such path: " + desktop.path + "/gone"}));
        // Opening changes nothing, and the user confirms it: any place may be opened, not only the user's own.
        QCOMPARE(call(DesktopTool::open_path, {{"path", "/usr/share"}}), (DesktopResult{false, "Opened /usr/share."}));
        // The tools answer before the recorder has written its line. Four of the five calls
        // succeed, so four lines are awaited.
        QTRY_COMPARE_WITH_TIMEOUT(desktop.opened().size(), 4, 20000);
        const QStringList opened = desktop.opened();
        // The launches run side by side and may be logged in a different order, hence sets. Four
        // lines that form a set of four also mean that nothing was opened twice.
        QCOMPARE(QSet<QString>(opened.begin(), opened.end()),
                 QSet<QString>({"https://example.com/a?b=1", desktop.path + "/notes.txt", desktop.path + "/folder",
                                "/usr/share"}));
    }

    void whatCannotBeOpenedIsRefused_data()
    {
        QTest::addColumn<DesktopTool>("tool");
        QTest::addColumn<QJsonObject>("arguments");
        QTest::addColumn<QString>("text");
        const QString notWeb = "Not a valid web URL (needs http:// or https://): ";
        QTest::addRow("ftp") << DesktopTool::open_url << QJsonObject{{"url", "ftp://host/file"}} << notWeb + "ftp://host/file";
        QTest::addRow("no scheme") << DesktopTool::open_url << QJsonObject{{"url", "example"}} << notWeb + "example";
        QTest::addRow("mail") << DesktopTool::open_url << QJsonObject{{"url", "mailto:a@b.example"}}
                              << notWeb + "mailto:a@b.example";
        // The scheme alone is not enough: an address without a host is refused with the same text.
        QTest::addRow("no host") << DesktopTool::open_url << QJsonObject{{"url", "https://"}} << notWeb + "https://";
        QTest::addRow("blank address") << DesktopTool::open_url << QJsonObject{{"url", " "}}
                                       << "missing a non-empty \"url\"";
        QTest::addRow("path not text") << DesktopTool::open_path << QJsonObject{{"path", 3}} << "missing \"path\"";
        QTest::addRow("script") << DesktopTool::run_applescript << QJsonObject{{"script", "beep"}}
                                << "AppleScript isn't available on this system, so nothing was run. Use open_app, "
                                   "quit_app, open_url, open_path or run_shell instead.";
        // The argument is checked first, so a blank script gets this message and not the one about
        // AppleScript being unavailable.
        QTest::addRow("blank script") << DesktopTool::run_applescript << QJsonObject{{"script", "\n"}}
                                      << "missing a non-empty \"script\"";
        QTest::addRow("blank name") << DesktopTool::open_app << QJsonObject{{"name", "   "}}
                                    << "missing a non-empty \"name\"";
        QTest::addRow("unknown app") << DesktopTool::open_app << QJsonObject{{"name", "No Such Ovri App"}}
                                     << "Couldn't open \"No Such Ovri App\": no application with that name was found.";
        QTest::addRow("unknown app to quit") << DesktopTool::quit_app << QJsonObject{{"name", "No Such Ovri App"}}
                                             << "Couldn't quit \"No Such Ovri App\": no application with that name was found.";
    }
    void whatCannotBeOpenedIsRefused()
    {
        QFETCH(DesktopTool, tool);
        QFETCH(QJsonObject, arguments);
        QFETCH(QString, text);
        DesktopWithApplications desktop;
        QCOMPARE(call(tool, arguments), (DesktopResult{true, text}));
        QVERIFY(desktop.opened().isEmpty());
    }

    void anApplicationOpensByNameAndQuits()
    {
        DesktopWithApplications desktop;
        // The name matches without regard to case or outer spaces, and the answer repeats the
        // caller's spelling, trimmed, rather than the entry's name.
        QCOMPARE(call(DesktopTool::open_app, {{"name", " ovri test clock "}}), (DesktopResult{false, "Opened ovri test clock."}));
        // Opening returns before the script has stored its process id, so the id has to be awaited
        // before it is used.
        QTRY_VERIFY_WITH_TIMEOUT(desktop.clock() > 0, 20000);
        const qint64 pid = desktop.clock();
        QVERIFY(isRunning(pid));

        QCOMPARE(call(DesktopTool::quit_app, {{"name", "Ovri Test Clock"}}),
                 (DesktopResult{false, "Asked Ovri Test Clock to quit."}));
        // Quitting is only a request, as the answer says, so the end of the process is awaited
        // too.
        QTRY_VERIFY_WITH_TIMEOUT(!isRunning(pid), 20000);
        // The entry's id works as a name here. An application that is not running counts as
        // success, not as an error.
        QCOMPARE(call(DesktopTool::quit_app, {{"name", "ovri-test-clock"}}),
                 (DesktopResult{false, "ovri-test-clock isn't running."}));
    }

    void entriesAreFoundByNameIdOrProgram()
    {
        DesktopWithApplications desktop;
        // An entry marked Hidden has to be treated as absent, though its name would match exactly.
        desktop.entry("ovri-shadowed", "Ovri Shadowed", "/bin/true", "Hidden=true\n");
        // Neither a name nor an id: this matches the last part of the program path in the Exec
        // value.
        QCOMPARE(DesktopEntries::findApplication("clock.sh")->name, "Ovri Test Clock");
        // Ids match without regard to case, and the command comes back without the %u of the Exec
        // value.
        QCOMPARE(DesktopEntries::findApplication("OVRI-RECORDER")->command, QStringList({desktop.path + "/recorder.sh"}));
        QVERIFY(!DesktopEntries::findApplication("Ovri Shadowed"));
    }

    void execValuesAreSplitIntoArguments_data()
    {
        QTest::addColumn<QString>("exec");
        QTest::addColumn<QStringList>("command");
        QTest::addRow("field codes") << "/opt/app/run --new-window %U" << QStringList{"/opt/app/run", "--new-window"};
        // Without the C++ escapes the value is: sh -c "echo \"a b\" \$HOME 100%%". The quotes keep
        // the echo command together as one argument, the backslashes disappear, $HOME stays
        // unexpanded and %% becomes a single %.
        QTest::addRow("quoted") << "sh -c \"echo \\\"a b\\\" \\$HOME 100%%\""
                                << QStringList{"sh", "-c", "echo \"a b\" $HOME 100%"};
        QTest::addRow("spaces") << "  app   x  " << QStringList{"app", "x"};
        // A field code inside an argument is cut out and the rest is kept, whereas %U standing
        // alone in the first row leaves no argument at all.
        QTest::addRow("code inside") << "app --file=%f" << QStringList{"app", "--file="};
        // Quotes around nothing still make an empty argument, unlike a run of spaces.
        QTest::addRow("empty quotes") << "app \"\"" << QStringList{"app", ""};
    }
    void execValuesAreSplitIntoArguments()
    {
        QFETCH(QString, exec);
        QFETCH(QStringList, command);
        QCOMPARE(DesktopEntries::commandOf(exec), command);
    }
};
OVRI_TEST(DesktopAppToolsTest);

#include "tst_desktopapptools.moc"

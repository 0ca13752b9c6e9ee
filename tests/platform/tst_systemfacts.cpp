/*
 * Tests SystemFacts first on a made-up system tree, then on the running computer. Its constructor
 * takes a root folder under which the proc, etc and usr files are looked up, so the first two
 * cases can fix each figure or leave files out and malformed. The last case compares the shared
 * instance with command-line tools. A fact that cannot be read is an empty optional, never a zero.
 */
#include "platform/SystemFacts.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Creates the parent folders as needed and replaces an existing file. QVERIFY returns only from
// this helper, so after a failed open the calling test is marked as failed but runs on.
void writeFile(const QString &root, const QString &path, const QByteArray &text)
{
    const QString full = root + QLatin1Char('/') + path;
    QDir().mkpath(QFileInfo(full).path());
    QFile file(full);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// A program that is missing, takes over 30 seconds or exits with an error gives an empty string.
QString commandOutput(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

class SystemFactsTest : public QObject {
    Q_OBJECT
private slots:
    void readsAFakeSystemTree()
    {
        QTemporaryDir root;
        writeFile(root.path(), "proc/meminfo",
                  "MemTotal:       16384000 kB\nMemFree:         1000 kB\nMemAvailable:    8192000 kB\n");
        writeFile(root.path(), "proc/stat", "cpu  10 2 30 400 5 6 7 8 0 0\ncpu0 1 1 1 1 1 1 1 1 0 0\n");
        writeFile(root.path(), "proc/cpuinfo",
                  "processor\t: 0\nmodel name\t: \t Example CPU @ 3.00GHz  \nprocessor\t: 1\n"
                  "model name\t: Second\n");
        writeFile(root.path(), "etc/os-release", "PRETTY_NAME=\"Example 12\"\nNAME=\"Example Linux\"\nVERSION_ID='12'\n");
        const SystemFacts facts(root.path());

        // The file counts in units of 1024 bytes, so 16384000 kB are 16777216000 bytes.
        QCOMPARE(facts.physicalMemory(), std::optional<qint64>(16384000LL * 1024));
        QCOMPARE(facts.availableMemory(), std::optional<qint64>(8192000LL * 1024));
        // The first processor's name counts, without the tab and spaces around it.
        QCOMPARE(facts.cpuModel(), std::optional<QString>("Example CPU @ 3.00GHz"));
        QVERIFY(!facts.isAppleSilicon());
        // The PRETTY_NAME line comes first and also contains "NAME=", so the key has to match from
        // the start of the line.
        QCOMPARE(facts.osName(), std::optional<QString>("Example Linux"));
        QCOMPARE(facts.osVersion(), std::optional<QString>("12"));
        // Taken from the total "cpu" line, not "cpu0": system adds up to 51 and idle to 405.
        const auto ticks = facts.cpuTicks();
        QVERIFY(ticks);
        QCOMPARE(ticks->user, 10u);
        QCOMPARE(ticks->nice, 2u);
        QCOMPARE(ticks->system, 30u + 6 + 7 + 8); // with interrupts and stolen time
        QCOMPARE(ticks->idle, 400u + 5);         // with time waiting for input or output
    }

    void missingOrMalformedFilesGiveNothing()
    {
        QTemporaryDir root;
        const SystemFacts empty(root.path());
        QVERIFY(!empty.physicalMemory());
        QVERIFY(!empty.availableMemory());
        QVERIFY(!empty.cpuModel());
        QVERIFY(!empty.cpuTicks());
        QVERIFY(!empty.osName());

        writeFile(root.path(), "proc/meminfo", "MemTotal: lots kB\n");
        writeFile(root.path(), "proc/stat", "intr 1 2 3\n");
        // Without a "model name" line there is no model, yet the implementer value alone makes
        // isAppleSilicon true.
        writeFile(root.path(), "proc/cpuinfo", "processor\t: 0\nCPU implementer\t: 0x61\n");
        // With no etc/os-release in this tree, the name must come from this second place, here
        // without quotes.
        writeFile(root.path(), "usr/lib/os-release", "NAME=Fallback\n");
        const SystemFacts broken(root.path());
        QVERIFY(!broken.physicalMemory());
        QVERIFY(!broken.cpuTicks());
        QVERIFY(!broken.cpuModel());
        QVERIFY(broken.isAppleSilicon());
        QCOMPARE(broken.osName(), std::optional<QString>("Fallback"));
        QVERIFY(!broken.freeDiskSpace(root.path() + "/no/such/folder"));
    }

    // The figures of this computer agree with what `free -b`, `nproc` and `df` say.
    void agreesWithTheSystemTools()
    {
        const SystemFacts &facts = SystemFacts::system();

        const QStringList memLine = commandOutput("free", {"-b"}).split('\n').filter(QRegularExpression("^Mem:"));
        QCOMPARE(memLine.size(), 1);
        // Runs of spaces are collapsed so that the columns can be counted: 0 is "Mem:", 1 the
        // total and 6 the available memory.
        const QStringList memory = memLine.first().simplified().split(' ');
        QCOMPARE(facts.physicalMemory(), std::optional<qint64>(memory.at(1).toLongLong()));
        // Available memory moves while other programs run: the two readings agree within 5 % of the total.
        const qint64 available = memory.at(6).toLongLong();
        QVERIFY(facts.availableMemory());
        QVERIFY(qAbs(*facts.availableMemory() - available) < *facts.physicalMemory() / 20);

        // nproc counts the processors this process may use, which can be fewer than are installed.
        QCOMPARE(SystemFacts::activeProcessorCount(), commandOutput("nproc", {}).trimmed().toInt());

        const QStringList df = commandOutput("df", {"-B1", "--output=avail", QDir::homePath()}).split('\n');
        // The first line is the column heading and the second the figure in bytes; if df fails,
        // the missing line reads as 0.
        const qint64 dfFree = df.value(1).trimmed().toLongLong();
        const auto free = facts.freeDiskSpace(QDir::homePath());
        QVERIFY(free);
        // Other programs write to the disk meanwhile: within 1 GB.
        QVERIFY2(qAbs(*free - dfFree) < 1'000'000'000, qPrintable(QString("%1 vs %2").arg(*free).arg(dfFree)));
    }
};
OVRI_TEST(SystemFactsTest);

#include "tst_systemfacts.moc"

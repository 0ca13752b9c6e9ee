/*
 * Drives each settings page's model as its page would, then reads the result back from the store
 * or the saved defaults beneath it, so a value kept just in the model fails. Every test gets its
 * own environment and defaults, built before it and torn down after it, and leaves nothing for the
 * next. Hardware figures come from a prepared directory tree with known numbers, and chat files go
 * through temporary folders. Work that ends later, such as timers and the update request, is
 * awaited with retrying checks; export and import tasks are run through a task runner.
 */
#include "app/AlwaysAllowStore.h"
#include "app/AppearanceSettings.h"
#include "app/ChatViewModel.h"
#include "chat/MemoryStore.h"
#include "chat/WebSearchStore.h"
#include "support/ScopedEnvironment.h"
#include "support/TaskRunner.h"
#include "support/TestEnvironment.h"
#include "support/TestMain.h"
#include "update/UpdateChecker.h"
#include "views/settings/AppearanceSettingsModel.h"
#include "views/settings/CustomInstructionsSettingsModel.h"
#include "views/settings/HardwareSettingsModel.h"
#include "views/settings/MemorySettingsModel.h"
#include "views/settings/PrivacySettingsModel.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Makes the folders on the way and replaces an earlier file, so a test can change a reading
// halfway. The file closes on return, so the text is on disk before a model reads it. QVERIFY
// returns from the enclosing function, which therefore has to be void.
void writeFile(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

Conversation chat(const QString &text, std::optional<QUuid> projectId = std::nullopt)
{
    // Whole seconds: the export writes dates to the second.
    const QDateTime now = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch(), Qt::UTC);
    // The text serves as title and as single message. With fractions of a second in the dates, a
    // chat read back from an export would no longer equal the one written.
    return {.id = QUuid::createUuid(),
            .title = text,
            .messages = {ChatMessage{.content = text, .isUser = true, .timestamp = now}},
            .createdAt = now,
            .updatedAt = now,
            .projectId = projectId};
}

} // namespace

// The view models of the general settings pages, on their real stores.
class SettingsModelsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnvironment> m_env;
    // Opened from the environment above, so it has to be released first; the declaration order
    // ensures the same if cleanup() doesn't run.
    std::unique_ptr<UserDefaults> m_defaults;

    QString dataFolder() const { return m_env->dataHome() + "/Ovri"; }

private slots:
    void init()
    {
        // Qt Test calls this before each test function, so a setting saved by one test can't reach
        // another.
        m_env = std::make_unique<TestEnvironment>();
        m_defaults = m_env->openDefaults();
    }

    void cleanup()
    {
        m_defaults.reset();
        m_env.reset();
    }

    void appearanceWritesAtOnceAndResets()
    {
        // The model holds no copy to be applied later: each setter below has to show up in these
        // settings without a save step.
        AppearanceSettings settings(*m_defaults);
        AppearanceSettingsModel model(settings);
        QCOMPARE(model.themeNames(), QStringList({"Light", "Dark", "System"}));
        QCOMPARE(model.fontSizeNames(), QStringList({"Small", "Medium", "Large"}));
        model.setThemeIndex(0);
        model.setFontSizeIndex(2);
        model.chooseAccent("white");
        QCOMPARE(settings.theme(), AppearanceSettings::AppTheme::Light);
        QCOMPARE(settings.fontSize(), AppearanceSettings::AppFontSize::Large);
        QCOMPARE(m_defaults->value("app_accent_color").toString(), QStringLiteral("white"));

        const QVariantList accents = model.accentOptions();
        // Fourteen options, at indexes 0 to 13; the checks below read the second and the last, so
        // a shifted or shortened list is noticed.
        QCOMPARE(accents.size(), 14);
        QCOMPARE(accents.at(1).toMap()["tooltip"].toString(), QStringLiteral("Tavo"));
        QCOMPARE(accents.at(13).toMap()["tooltip"].toString(), QStringLiteral("Pink"));

        // Created after the setters above, so it counts the reset alone: the theme index goes from
        // 0 to 1 and is announced once.
        QSignalSpy theme(&model, &AppearanceSettingsModel::themeIndexChanged);
        model.resetToDefaults();
        QCOMPARE(theme.count(), 1);
        QCOMPARE(model.themeIndex(), 1); // Dark
        QCOMPARE(model.fontSizeIndex(), 1);
        QCOMPARE(settings.accentColorId(), QStringLiteral("default"));
    }

    void instructionsSaveTrimmedAndCompareTrimmed()
    {
        ChatViewModel vm(*m_defaults, dataFolder());
        CustomInstructionsSettingsModel model(vm);
        QVERIFY(!model.hasUnsavedChanges() && !model.canClear());

        model.setDraft("  \n "); // only white space: nothing to save, but something to clear
        QVERIFY(!model.hasUnsavedChanges());
        QVERIFY(model.canClear());

        model.setDraft("  Be brief.\n");
        // Draft and stored text are compared after trimming. "Be brief." differs from the empty
        // stored text here, but equals it once saved, although the editor still holds the spaces
        // and the line break.
        QVERIFY(model.hasUnsavedChanges());
        model.save();
        QCOMPARE(vm.customInstructions(), QStringLiteral("Be brief."));
        QCOMPARE(m_defaults->value("custom_instructions").toString(), QStringLiteral("Be brief."));
        QCOMPARE(model.draft(), QStringLiteral("  Be brief.\n")); // the editor keeps what was typed
        QVERIFY(!model.hasUnsavedChanges());
        QVERIFY(model.saved());
        // The saved notice goes away by itself after a while; the ten seconds are an upper limit
        // for a slow machine, not its duration.
        QTRY_VERIFY_WITH_TIMEOUT(!model.saved(), 10000);

        CustomInstructionsSettingsModel reopened(vm); // a page shown again starts from the stored text
        QCOMPARE(reopened.draft(), QStringLiteral("Be brief."));
        reopened.setDraft(QString()); // emptying the editor is an unsaved change
        QVERIFY(reopened.hasUnsavedChanges());
        reopened.setDraft("x");
        // Clearing empties the stored text at once, with no save() after it, and shows the same
        // notice as saving.
        reopened.clear();
        QCOMPARE(reopened.draft(), QString());
        QCOMPARE(vm.customInstructions(), QString());
        QVERIFY(reopened.saved());
        QVERIFY(!reopened.canClear());
    }

    void hardwareFiguresFromTheSystemTree()
    {
        QTemporaryDir root;
        // 16,777,216 kB = 17,179,869,184 bytes; a reading of available memory above the total
        writeFile(root.path() + "/proc/meminfo", "MemTotal: 16777216 kB\nMemAvailable: 16777300 kB\n");
        // The fields begin with user, nice, system and idle time since start: 1000 ticks in all,
        // 800 of them idle. They are running totals, so one reading gives no usage and a second is
        // needed.
        writeFile(root.path() + "/proc/stat", "cpu  100 0 100 800 0 0 0 0 0 0\n");
        // The facts are read below this folder instead of the real root, which makes the figures
        // exact.
        const SystemFacts facts(root.path());
        HardwareSettingsModel model(facts);
        // Gigabytes are decimal: 17,179,869,184 / 1,000,000,000 gives 17.18.
        QCOMPARE(model.totalMemoryText(), QStringLiteral("17.18 GB"));
        QCOMPARE(model.cpuUsageText(), QStringLiteral("Measuring…"));
        QVERIFY(!model.isSampling());

        model.setActive(true); // the first pass runs at once and gives no processor figure yet
        QVERIFY(model.isSampling());
        QCOMPARE(model.cpuUsage(), QVariant());
        // Available memory reads 84 kB above the total, so the used part would be negative; it is
        // held at zero.
        QCOMPARE(model.memoryUsageText(), QStringLiteral("0.00%")); // never below zero

        // The totals go from 1000 to 1100 and idle from 800 to 870: of 100 new ticks 70 were idle,
        // which leaves 30% busy.
        writeFile(root.path() + "/proc/stat", "cpu  130 0 100 870 0 0 0 0 0 0\n");
        // 4,194,304 kB is 4,294,967,296 bytes, shown as 4.29 GB, and a quarter of the total, so
        // 75% is in use.
        writeFile(root.path() + "/proc/meminfo", "MemTotal: 16777216 kB\nMemAvailable: 4194304 kB\n");
        model.tick();
        QCOMPARE(model.cpuUsageText(), QStringLiteral("30.00%"));
        QCOMPARE(model.cpuFraction(), 0.3);
        QCOMPARE(model.availableMemoryText(), QStringLiteral("4.29 GB"));
        QCOMPARE(model.memoryUsageText(), QStringLiteral("75.00%"));
        // Both readings are equal, so the difference to divide by is zero; no new figure can be
        // worked out.
        model.tick(); // no tick passed: the last figure stays
        QCOMPARE(model.cpuUsageText(), QStringLiteral("30.00%"));

        model.setActive(false);
        QVERIFY(!model.isSampling());
    }

    void hardwareSamplesEveryTwoSecondsWhileShown()
    {
        HardwareSettingsModel model;
        QSignalSpy figures(&model, &HardwareSettingsModel::figuresChanged);
        model.setActive(true);
        // The first pass runs inside setActive(), before the event loop turns; the next has to
        // come from the timer.
        QCOMPARE(figures.count(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(figures.count() >= 2, 10000);
        // A processor figure needs two readings that differ, so it may take more passes than the
        // one awaited above.
        QTRY_VERIFY_WITH_TIMEOUT(model.cpuUsage().isValid(), 10000);
    }

    void memoryAddsTrimmedFactsUpToTheLimit()
    {
        MemoryStore store(*m_defaults, dataFolder());
        MemorySettingsModel model(store);
        QCOMPARE(model.facts()->rowCount(), 0);
        model.setDraft(" \n ");
        QVERIFY(model.isAddDisabled());
        // A refused draft stays in the editor, while an accepted one is cleared.
        QVERIFY(!model.addDraft());
        QCOMPARE(model.draft(), QStringLiteral(" \n "));

        model.setDraft("  Lives in Lyon ");
        QVERIFY(!model.isAddDisabled());
        QVERIFY(model.addDraft());
        QCOMPARE(model.draft(), QString());
        QCOMPARE(model.countText(), QStringLiteral("1 REMEMBERED"));
        QCOMPARE(model.facts()->rows().first().text, QStringLiteral("Lives in Lyon"));

        model.setDraft("lives in lyon, France"); // contains a stored fact
        // The comparison ignores case: "lives in lyon, france" holds "lives in lyon", so it counts
        // as known already.
        QVERIFY(!model.addDraft());
        QCOMPARE(model.facts()->rowCount(), 1);

        // Starts at 1 because one fact is stored already. The semicolon keeps the facts apart:
        // without it "fact number 10" would contain "fact number 1" and be refused as known, and
        // the store would never fill.
        for (int i = 1; i < MemoryStore::maxFacts; ++i)
            QVERIFY(store.addManual(QStringLiteral("fact number %1;").arg(i)));
        QVERIFY(model.isFull());
        model.setDraft("one more");
        // The draft has text, so the full store is what blocks it; removing one fact enables the
        // same draft again.
        QVERIFY(model.isAddDisabled());
        QCOMPARE(model.fullNotice(), QStringLiteral("Full — 100 facts remembered. Remove one to add another."));
        model.removeFact(model.facts()->data(model.facts()->index(0), MemoryFactListModel::IdRole).toString());
        QVERIFY(!model.isFull() && !model.isAddDisabled());
        QCOMPARE(model.fullNotice(), QString());
        model.clearAll();
        QCOMPARE(model.countText(), QStringLiteral("0 REMEMBERED"));
    }

    // Export, delete everything, import: the chats come back with their project ids, the projects do not.
    void privacyExportDeleteImport()
    {
        ChatViewModel vm(*m_defaults, dataFolder());
        // The stored chats must have finished loading before the test puts its own in their place
        // and compares lists.
        vm.waitForConversationsLoaded();
        AlwaysAllowStore alwaysAllow(*m_defaults);
        WebSearchStore webSearch(*m_defaults);
        PrivacySettingsModel model(vm, alwaysAllow, webSearch);
        {
            // The variable is set for this block alone and put back at its end. A blank value has
            // to count as unset.
            const ScopedEnvironment defaultAddress("OVRI_SEARCH_BASE_URL", ""); // blank: the default one
            QVERIFY(model.webSearchDetail().contains("(search.ovri.app) — a free, independent search API"));
        }

        const Project project = vm.createProject("Work");
        // One chat is in the project and one is in none, so both cases go through the file.
        const QList<Conversation> chats{chat("one", project.id), chat("two")};
        vm.setConversations(chats);
        QTemporaryDir files;
        const QString file = files.filePath(PrivacySettingsModel::exportFileName);
        TaskRunner::run(model.exportChats(file));
        // A successful export leaves no message; the variant stays invalid.
        QCOMPARE(model.resultMessage(), QVariant());

        model.deleteEverything();
        QVERIFY(vm.conversations().isEmpty() && vm.projects().isEmpty());

        TaskRunner::run(model.importChats(file));
        QCOMPARE(model.resultMessage().toString(), QStringLiteral("Imported 2 chats."));
        // Whole chats are compared, so ids, dates and the project id of "one" must survive the
        // trip.
        QCOMPARE(vm.conversations(), chats);
        QVERIFY(vm.projects().isEmpty());
        QCOMPARE(vm.unfiledConversations().size(), 2); // the missing project counts as none

        // The same ids are present already, so a second import adds nothing and says so.
        TaskRunner::run(model.importChats(file));
        QCOMPARE(model.resultMessage().toString(), QStringLiteral("Nothing new to import — those chats are already here."));

        // Nothing of another shape comes in, and the page says that no chat could be read, not that they are
        // here already; each element the store could not read is named.
        writeFile(files.filePath("numbers.json"), "[1, 2]");
        TaskRunner::run(model.importChats(files.filePath("numbers.json")));
        // Three lines: the heading, then one for each of the two numbers.
        QCOMPARE(model.resultMessage().toString().split('\n').size(), 3);
        QVERIFY(model.resultMessage().toString().startsWith("This file holds no chats Ovri can read.\nChat 1:"));
        QCOMPARE(vm.conversations().size(), 2);
        writeFile(files.filePath("other.json"), R"({"hello": 1})");
        // A lone object is read as a single chat, so it is refused as "Chat 1" instead of as a
        // wrong kind of file.
        TaskRunner::run(model.importChats(files.filePath("other.json")));
        QVERIFY(model.resultMessage().toString().startsWith("This file holds no chats Ovri can read.\nChat 1:"));
        writeFile(files.filePath("empty.json"), "[]");
        TaskRunner::run(model.importChats(files.filePath("empty.json")));
        // With no elements there is nothing to name, so the heading stands alone.
        QCOMPARE(model.resultMessage().toString(), QStringLiteral("This file holds no chats Ovri can read."));
        QCOMPARE(vm.conversations().size(), 2);
        // Past three, the refusals are counted rather than named.
        writeFile(files.filePath("many.json"), "[" + QByteArray("1,").repeated(39) + "1]");
        TaskRunner::run(model.importChats(files.filePath("many.json")));
        const QStringList lines = model.resultMessage().toString().split('\n');
        // 39 repeats and a last one make 40 elements: the heading, three named refusals and a line
        // for the other 37 give five lines.
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines.at(0), QStringLiteral("This file holds no chats Ovri can read."));
        QVERIFY(lines.at(3).startsWith("Chat 3:"));
        QCOMPARE(lines.at(4), QStringLiteral("…and 37 more chats that could not be imported."));

        // The export of a single chat is accepted by the same import, and the message uses the
        // singular.
        writeFile(files.filePath("one.json"), *ChatViewModel::exportConversationJSON(chat("three")));
        TaskRunner::run(model.importChats(files.filePath("one.json")));
        QCOMPARE(model.resultMessage().toString(), QStringLiteral("Imported 1 chat."));

        writeFile(files.filePath("notes.txt"), "plain words");
        TaskRunner::run(model.importChats(files.filePath("notes.txt")));
        // Text that isn't JSON gets its own message, apart from JSON without chats and from a file
        // that can't be opened.
        QCOMPARE(model.resultMessage().toString(), QStringLiteral("This file isn't an Ovri chats export."));
        TaskRunner::run(model.importChats(files.filePath("gone.json")));
        QCOMPARE(model.resultMessage().toString(), QStringLiteral("Couldn't read the file."));

        // The export doesn't create missing folders, so this write fails. Just the start of the
        // message is compared, since a reason follows it.
        TaskRunner::run(model.exportChats(files.filePath("no/such/folder/chats.json")));
        QVERIFY(model.resultMessage().toString().startsWith("Couldn't export the chats: "));
    }

    void updateCheckReportsThatNoServerAnswered()
    {
        // Set before the checker is built and kept until the test ends, so the request stays on
        // this machine and fails.
        const ScopedEnvironment address("OVRI_UPDATE_BASE_URL", "https://127.0.0.1:1"); // nothing listens there
        UpdateChecker checker(*m_defaults);
        QVERIFY(checker.isAutoCheckEnabled());
        // Turning off the automatic check is saved at once and doesn't stop the manual one below.
        checker.setAutoCheckEnabled(false);
        QCOMPARE(m_defaults->value(UpdateChecker::autoCheckKey).toBool(), false);

        checker.checkManually();
        // The check is marked as running before the call returns, and no result is there yet; the
        // outcome arrives through the event loop, which QTRY_VERIFY keeps turning.
        QVERIFY(checker.isCheckingManually());
        QCOMPARE(checker.lastManualCheckResult(), std::nullopt);
        QTRY_VERIFY(!checker.isCheckingManually());
        QCOMPARE(checker.lastManualCheckResult(), QStringLiteral("Couldn't reach the update server. Try again later."));
    }
};
OVRI_TEST(SettingsModelsTest);

#include "tst_settingsmodels.moc"

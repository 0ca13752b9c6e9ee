/*
 * Takes a StatisticsTracker through recording, restarting and querying, and checks both the lists
 * it holds and the JSON it leaves in the settings. Before each test, init() makes a new
 * environment, settings object and tracker, and tests age records or cross midnight by assigning
 * m_now. Stored input is written to the settings first and then loaded with open() or restart().
 * Since records are not written at once, a test that looks at stored data first calls saveNow(),
 * restarts or waits.
 */
#include "platform/AppendJournal.h"
#include "platform/DefaultsKeyFiles.h"
#include "stats/StatisticsTracker.h"
#include "support/TestEnvironment.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <ctime>
#include <sys/stat.h>

namespace {
const QString tokenEventKey = StatisticsTracker::tokenEventKey;
const QString promptKey = StatisticsTracker::eventsKey;
const QString speedKey = StatisticsTracker::speedSampleKey;

// The date counts seconds from the start of 2001 in UTC, so 0 reads back as midnight on 1 January
// 2001. Each call makes a new id.
QJsonObject promptObject(double date, const QString &model)
{
    return {{"id", QUuid::createUuid().toString(QUuid::WithoutBraces)}, {"date", date}, {"modelId", model}};
}

// Compact text has no white space, so the last byte of a list is its closing bracket. Tests rely
// on this when they cut that byte off or splice in more elements.
QByteArray compact(const QJsonArray &array)
{
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

QDateTime local(int year, int month, int day, int hour, int minute)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

// How a journal of an append, left beside a stored list, differs from the one the append wrote.
enum class JournalForgery { none, cutShort, byteChanged, extraBytes, madeForAnotherList, olderForm };
} // namespace
// Lets the enum be a column type in a test's data table. The macro has to stand outside any
// namespace, hence its place after the closing brace.
Q_DECLARE_METATYPE(JournalForgery)

// Recording, storing and reading back usage statistics, with a clock the test moves by hand and the
// local time zone set to one with daylight saving time.
class StatisticsTrackerTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnvironment> m_environment;
    std::unique_ptr<UserDefaults> m_defaults;
    // Declared after the settings and the environment, because members are destroyed in reverse
    // order and the tracker is built over the settings.
    std::unique_ptr<StatisticsTracker> m_tracker;
    QDateTime m_now = local(2026, 12, 9, 10, 0); // a Wednesday
    QByteArray m_previousZone;

    QString dataFolder() const { return m_environment->dataHome() + QStringLiteral("/Ovri"); }
    void startOpening()
    {
        // The lambda reads m_now each time it is called, so assigning the member changes the
        // tracker's time at once. The tracker may still be loading when this returns; open() adds
        // the wait.
        m_tracker = std::make_unique<StatisticsTracker>(*m_defaults, dataFolder(), [this] { return m_now; });
    }
    void open()
    {
        startOpening();
        m_tracker->waitUntilLoaded();
    }
    // Whatever was written reaches the settings files, and a restarted application starts reading them.
    void restartOpening()
    {
        // The order matters: records are saved while the tracker still exists, the tracker goes
        // before the settings it was built over, and the old settings object is gone before a new
        // one opens the same files.
        m_tracker->saveNow();
        m_tracker.reset();
        m_defaults.reset();
        m_defaults = m_environment->openDefaults();
        startOpening();
    }
    void restart()
    {
        restartOpening();
        m_tracker->waitUntilLoaded();
    }
    // Text that does not parse gives an empty array, so a size of 0 does not by itself show that
    // an empty list was stored.
    QJsonArray stored(const QString &key) const
    {
        return QJsonDocument::fromJson(m_defaults->data(key)).array();
    }

private slots:
    void initTestCase()
    {
        m_previousZone = qgetenv("TZ");
        qputenv("TZ", "Europe/Berlin");
        // Makes the C library take up the changed variable. Without it, local times could still
        // follow the old zone.
        tzset();
    }
    void cleanupTestCase()
    {
        qputenv("TZ", m_previousZone);
        tzset();
    }
    void init()
    {
        m_environment = std::make_unique<TestEnvironment>();
        m_defaults = m_environment->openDefaults();
        // Set again for each test, because an earlier one may have moved the clock and the
        // member's first value was made before initTestCase() changed the zone.
        m_now = local(2026, 12, 9, 10, 0);
        open();
    }
    // Runs after failed tests too, and lets go of the objects in the reverse order of init().
    void cleanup()
    {
        m_tracker.reset();
        m_defaults.reset();
        m_environment.reset();
    }

    // The estimate is a quarter of the characters, rounded up: 4 give 1 token, 5 give 2 and 9 give
    // 3. Zero and negative counts give no tokens and leave no record.
    void streamedPiecesCountEstimatedTokens_data()
    {
        QTest::addColumn<qint64>("characters");
        QTest::addColumn<qint64>("tokens");
        QTest::newRow("nothing") << qint64(0) << qint64(0);
        QTest::newRow("negative") << qint64(-3) << qint64(0);
        QTest::newRow("one") << qint64(1) << qint64(1);
        QTest::newRow("four") << qint64(4) << qint64(1);
        QTest::newRow("five") << qint64(5) << qint64(2);
        QTest::newRow("nine") << qint64(9) << qint64(3);
    }
    void streamedPiecesCountEstimatedTokens()
    {
        QFETCH(qint64, characters);
        QFETCH(qint64, tokens);
        m_tracker->setCurrentGeneratingModel("llama3");
        m_tracker->recordGeneratedCharacters(characters);
        QCOMPARE(m_tracker->sessionGeneratedTokens(), tokens);
        QCOMPARE(m_tracker->tokenUsageEvents().size(), tokens > 0 ? 1 : 0);
        if (tokens > 0)
            QCOMPARE(m_tracker->tokenUsageEvents().constFirst().tokens, tokens);
    }

    // Without a generating model, 40 characters still add 10 tokens to the session total and the
    // rate per minute. There is no model to file them under, so nothing is listed or stored.
    void piecesWithoutAGeneratingModelAreLiveOnly()
    {
        m_tracker->recordGeneratedCharacters(40);
        QCOMPARE(m_tracker->sessionGeneratedTokens(), 10);
        QCOMPARE(m_tracker->liveTPM(), 10);
        QVERIFY(m_tracker->tokenUsageEvents().isEmpty());
        m_tracker->saveNow();
        QVERIFY(!m_defaults->contains(tokenEventKey));
    }

    // Pieces of one model within a minute share a record until it is written, at most every two seconds and
    // when the send ends; a record written stays as it is, and the records after it are added to the list.
    void tokenRecordsAreWrittenAtMostEveryTwoSecondsAndWhenTheSendEnds()
    {
        m_tracker->setCurrentGeneratingModel("llama3");
        m_tracker->recordGeneratedCharacters(8);
        m_tracker->recordGeneratedCharacters(8);
        QCOMPARE(m_tracker->tokenUsageEvents().size(), 1);
        QVERIFY(!m_defaults->contains(tokenEventKey)); // not with every piece
        // The write comes by itself after real time has passed; m_now does not move here. The
        // macro keeps the event loop running while it waits, and 10 seconds leave ample room for a
        // slow machine.
        QTRY_COMPARE_WITH_TIMEOUT(stored(tokenEventKey).size(), 1, 10000);
        const QByteArray firstWrite = m_defaults->data(tokenEventKey);

        m_tracker->recordGeneratedCharacters(8); // written meanwhile: a record of its own
        m_tracker->recordGeneratedCharacters(1);
        m_now = m_now.addSecs(60);
        m_tracker->recordGeneratedCharacters(4); // the next minute
        m_tracker->setCurrentGeneratingModel("qwen3");
        m_tracker->recordGeneratedCharacters(4); // another model
        m_tracker->setCurrentGeneratingModel(QString()); // the send ends
        m_tracker->saveNow();
        QList<qint64> tokens;
        for (const QJsonValue &event : stored(tokenEventKey))
            tokens << event["tokens"].toInteger();
        // The first record holds 8 and 8 characters, 2 + 2 = 4 tokens. The second holds 8 and 1, 2
        // + 1 = 3. The new minute and the new model then add a record of 1 token each.
        QCOMPARE(tokens, (QList<qint64>{4, 3, 1, 1}));
        // With its closing bracket cut off, the first write must be the start of the later text:
        // the list grew at its end and no earlier byte changed.
        QVERIFY(m_defaults->data(tokenEventKey).startsWith(firstWrite.chopped(1)));
        const QJsonObject event = stored(tokenEventKey).last().toObject();
        QCOMPARE(event.keys(), (QStringList{"date", "id", "modelId", "tokens"}));
        QCOMPARE(event["modelId"].toString(), "qwen3");
        // An id equal to its own upper-case form has no small letters, so new ids are stored in
        // capitals. Stored ids in small letters load as well, as other tests here show.
        QCOMPARE(event["id"].toString(), event["id"].toString().toUpper());
    }

    void everyListSurvivesARestart()
    {
        m_tracker->recordUserPrompt(QString());
        m_tracker->setCurrentGeneratingModel("llama3");
        m_tracker->recordGeneratedCharacters(20);
        m_tracker->recordCompletionSpeed("llama3", 12.5, 3.0, 40);
        const auto prompts = m_tracker->promptEvents();
        const auto tokens = m_tracker->tokenUsageEvents();
        const auto samples = m_tracker->speedSamples();
        restart();
        QCOMPARE(m_tracker->promptEvents(), prompts);
        QCOMPARE(m_tracker->promptEvents().constFirst().modelId, QString()); // an empty model id is kept
        QCOMPARE(m_tracker->tokenUsageEvents(), tokens);
        QCOMPARE(m_tracker->speedSamples(), samples);
        // The session total and the rate history belong to one run and are not stored, so after a
        // restart they begin at zero, the history with 30 empty slots.
        QCOMPARE(m_tracker->sessionGeneratedTokens(), 0);
        QCOMPARE(m_tracker->tpmHistory(), QList<double>(30, 0.0));
    }

    // A long history that an older version stored, one record per piece, loads with its pieces of a minute
    // sharing records; what is recorded after it is added to the stored list, which keeps every byte it
    // held, and a restart reads the same totals (records split by a write share one again).
    void aLongStoredHistoryGrowsByWhatIsNew()
    {
        QJsonArray onePerPiece;
        const double startOfHistory = 818000000; // seconds since 2001, in December 2026
        for (int piece = 0; piece < 3000; ++piece)
            onePerPiece.append(QJsonObject{{"id", QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()},
                                           {"date", startOfHistory + piece * 0.5}, {"modelId", "old"}, {"tokens", 1}});
        const QByteArray history = compact(onePerPiece);
        m_defaults->setData(tokenEventKey, history);
        restart();
        // The start lies 20 seconds into a minute and the last piece comes 1,499.5 seconds later.
        // That is 1,519.5 seconds after the minute began, past 25 × 60 = 1,500 and so in the 26th
        // minute.
        QCOMPARE(m_tracker->tokenUsageEvents().size(), 26); // 1,500 seconds from mid-minute: 26 minutes
        QCOMPARE(m_tracker->tokenTotal(m_now.addYears(-1), m_now.addYears(1)), 3000);

        m_tracker->setCurrentGeneratingModel("llama3");
        for (int piece = 1; piece <= 2500; ++piece) {
            m_now = m_now.addMSecs(50);
            m_tracker->recordGeneratedCharacters(piece % 9 + 1);
            // 700 pieces of 50 ms are 35 seconds, so the saves fall at 35, 70 and 105 seconds,
            // each inside a minute. They split that minute's record, which is the case the restart
            // below has to join again.
            if (piece % 700 == 0)
                m_tracker->saveNow();
        }
        m_tracker->setCurrentGeneratingModel(QString());
        m_tracker->saveNow();
        const qsizetype records = m_tracker->tokenUsageEvents().size();
        QVERIFY(m_defaults->data(tokenEventKey).startsWith(history.chopped(1)));
        // The 3,000 old elements stay in the stored list although they make just 26 records in
        // memory. What was added is therefore the record count less 26.
        QCOMPARE(stored(tokenEventKey).size(), 3000 + records - 26);
        const QDateTime from = m_now.addDays(-30);
        const auto byModel = m_tracker->tokensByModel(from, m_now);
        const auto byDay = m_tracker->tokensByDay(from, m_now);
        restart();
        // Not a test for equality: parts of a minute that a save had split are joined on loading,
        // so fewer records may come back. The totals must still match exactly.
        QVERIFY(m_tracker->tokenUsageEvents().size() <= records);
        QCOMPARE(m_tracker->tokensByModel(from, m_now), byModel);
        QCOMPARE(m_tracker->tokensByDay(from, m_now), byDay);
    }

    // What is recorded while the stored history is still being read follows it, and is written once it has
    // arrived; nothing stored is lost.
    void recordsMadeWhileLoadingFollowTheStoredHistory()
    {
        // Makes one record in each of the three lists, all under the same model id, so the ids
        // read back later show the order of the records. The 8 characters are 2 tokens, and 20
        // tokens are enough for a speed sample.
        const auto recordAll = [this](const QString &model) {
            m_tracker->recordUserPrompt(model);
            m_tracker->setCurrentGeneratingModel(model);
            m_tracker->recordGeneratedCharacters(8);
            m_tracker->setCurrentGeneratingModel(QString());
            m_tracker->recordCompletionSpeed(model, 20, 1, 20);
        };
        recordAll("stored");
        // Not restart(), which would wait for the load and so end the very state this test is
        // about.
        restartOpening();
        QVERIFY(!m_tracker->isLoaded()); // the stored records arrive through the event loop
        QVERIFY(m_tracker->promptEvents().isEmpty());
        recordAll("new");
        // Just the new prompt counts for now; the same query gives 2 once the history has arrived.
        QCOMPARE(m_tracker->promptCount(m_now.addDays(-1), m_now), qint64(1));

        // Made after the new records, so a signal caught here comes with the loading and not with
        // the recording. Without it, a view filled from the partial lists would not know to read
        // them again.
        QSignalSpy noticed(m_tracker.get(), &StatisticsTracker::tokenUsageEventsChanged);
        QTRY_VERIFY(m_tracker->isLoaded());
        QVERIFY(!noticed.isEmpty());
        const QStringList both{"stored", "new"};
        const auto models = [](const auto &records) {
            QStringList ids;
            for (const auto &record : records)
                ids << record.modelId;
            return ids;
        };
        QCOMPARE(models(m_tracker->promptEvents()), both);
        QCOMPARE(models(m_tracker->tokenUsageEvents()), both);
        QCOMPARE(models(m_tracker->speedSamples()), both);
        QCOMPARE(m_tracker->promptCount(m_now.addDays(-1), m_now), qint64(2));
        QCOMPARE(m_tracker->tokenTotal(m_now.addDays(-1), m_now), qint64(4));

        // A further restart shows that both records were also written in this order and not just
        // joined in memory.
        restart();
        QCOMPARE(models(m_tracker->promptEvents()), both);
        QCOMPARE(models(m_tracker->tokenUsageEvents()), both);
        QCOMPARE(models(m_tracker->speedSamples()), both);
    }

    void speedSamplesNeedElevenTokensAPositiveSpeedAndKeepTheNewest500()
    {
        // Three samples that must be refused: 10 tokens are one too few, a speed of 0 is not
        // positive, and NaN, which compares false with everything, must not slip through either.
        m_tracker->recordCompletionSpeed("m", 5.0, 2.0, 10);
        m_tracker->recordCompletionSpeed("m", 0.0, 2.0, 11);
        m_tracker->recordCompletionSpeed("m", std::nan(""), 2.0, 11);
        QVERIFY(m_tracker->speedSamples().isEmpty());
        // The ids run from 0 to 500, one more than the list keeps. The oldest, 0, drops out, which
        // leaves 1 to 500 both in memory and in the stored list.
        for (int i = 0; i < 501; ++i)
            m_tracker->recordCompletionSpeed(QString::number(i), 5.0, 2.0, 11);
        QCOMPARE(m_tracker->speedSamples().size(), 500);
        QCOMPARE(m_tracker->speedSamples().constFirst().modelId, "1");
        QCOMPARE(m_tracker->speedSamples().constLast().modelId, "500");
        m_tracker->saveNow();
        QCOMPARE(stored(speedKey).size(), 500);
    }

    // A stored element that does not decode loses only itself, and the stored value is kept aside before
    // the list is written again.
    void badStoredElementsAreKeptAsideAndTheRestLoads()
    {
        // Of the three prompts, the one without a model id is lost. The one with an extra key
        // still loads, so unknown keys do no harm and two prompts remain.
        QJsonObject lacking = promptObject(100, "a");
        lacking.remove("modelId");
        QJsonObject extra = promptObject(0, "b");
        extra["colour"] = "blue";
        const QByteArray broken = compact({promptObject(50, "a"), lacking, extra});
        m_defaults->setData(promptKey, broken);
        m_defaults->setData(tokenEventKey, compact({QJsonObject{{"id", QUuid::createUuid().toString(QUuid::WithoutBraces).toLower()},
                                                                {"date", 10.5}, {"modelId", "a"}, {"tokens", 3}}}));
        // Replaces the tracker made by init(), which had loaded before these values were set.
        open();

        QCOMPARE(m_tracker->promptEvents().size(), 2);
        QCOMPARE(m_tracker->promptEvents().at(1).date, QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC));
        QCOMPARE(m_tracker->tokenUsageEvents().size(), 1);
        // One file for two stored lists: the token list decodes completely and is not copied.
        QCOMPARE(m_tracker->keptAsidePaths().size(), 1);
        QFile keptAside(m_tracker->keptAsidePaths().constFirst());
        QVERIFY(keptAside.open(QIODevice::ReadOnly));
        QCOMPARE(keptAside.readAll(), broken);
        QVERIFY(m_tracker->storedDataNotice().contains(keptAside.fileName()));

        m_tracker->recordUserPrompt("c");
        m_tracker->saveNow();
        // Two prompts that loaded and one new one. The element that did not decode is gone from
        // the list and survives just in the copy.
        QCOMPARE(stored(promptKey).size(), 3);
    }

    // The journal of an append to the prompt list, left beside it by an earlier run, is applied at the
    // start (once) only when it is whole and made for that list; any other is kept aside, told once, and the
    // list stays as it was and takes new records as before.
    void onlyAWholeJournalOfTheListIsApplied_data()
    {
        QTest::addColumn<JournalForgery>("forgery");
        QTest::newRow("whole, of this list") << JournalForgery::none;
        QTest::newRow("cut short") << JournalForgery::cutShort;
        QTest::newRow("a byte changed") << JournalForgery::byteChanged;
        QTest::newRow("extra bytes") << JournalForgery::extraBytes;
        QTest::newRow("made for another list") << JournalForgery::madeForAnotherList;
        QTest::newRow("older form, naming only file and offset") << JournalForgery::olderForm;
    }
    void onlyAWholeJournalOfTheListIsApplied()
    {
        QFETCH(JournalForgery, forgery);
        // Each call makes new ids, so two lists have the same length and layout but different
        // bytes. A journal made for the other list therefore has a fitting offset, and its content
        // has to give it away.
        const auto fivePrompts = [] {
            QJsonArray prompts;
            for (int i = 0; i < 5; ++i)
                prompts.append(promptObject(100 + i, "a"));
            return compact(prompts);
        };
        const QByteArray list = fivePrompts();
        m_defaults->setData(promptKey, list);
        // The list must be on disk before stat() runs, because the journal is made from the status
        // of that file.
        QVERIFY(m_defaults->flush());
        const QString listFile = m_environment->defaultsFolder() + '/' + DefaultsKeyFiles::fileNameForKey(promptKey);
        struct stat status {};
        QCOMPARE(::stat(QFile::encodeName(listFile).constData(), &status), 0);
        // Builds the journal of adding prompt b. The offset is that of the closing bracket, and
        // the bytes before it are passed along to tie the journal to this list. The added text is
        // a comma and a one-element array without its opening bracket, so [A] becomes [A,B] by
        // writing from the old bracket onwards.
        const auto journalFor = [&](const QByteArray &listText) {
            const qsizetype end = listText.lastIndexOf(']');
            return AppendJournal::of(status, end, QByteArrayView(listText).first(end), ',' + compact({promptObject(200, "b")}).mid(1))
                .text();
        };
        QByteArray journal = journalFor(list);
        switch (forgery) {
        case JournalForgery::none:
            break;
        case JournalForgery::cutShort:
            journal.chop(5);
            break;
        case JournalForgery::byteChanged:
            // Turns the model id b into c. The length and the JSON stay valid, so a check of the
            // size or the syntax alone would let this one pass.
            journal[journal.indexOf("\"b\"") + 1] = 'c';
            break;
        case JournalForgery::extraBytes:
            // Here the journal is complete and followed by more, so finding a whole one at the
            // start of the file is not enough.
            journal += ",{}]";
            break;
        case JournalForgery::madeForAnotherList:
            journal = journalFor(fivePrompts());
            break;
        case JournalForgery::olderForm:
            journal = QByteArray::number(quint64(status.st_dev)) + ' ' + QByteArray::number(quint64(status.st_ino)) + " 3\n";
            break;
        }
        {
            // The journal has the name of the list file with -append after it. The inner block
            // closes the file, so its bytes are written out before the restart.
            QFile journalFile(listFile + "-append");
            QVERIFY(journalFile.open(QIODevice::WriteOnly));
            QCOMPARE(journalFile.write(journal), journal.size());
        }
        // Not open(), so that the settings object too is opened with the journal already in place.
        restart();

        const QStringList journalsLeft = QDir(m_environment->defaultsFolder()).entryList({"*-append*"}, QDir::Files);
        if (forgery == JournalForgery::none) {
            QCOMPARE(m_tracker->promptEvents().size(), 6);
            QCOMPARE(m_tracker->promptEvents().constLast().modelId, "b");
            QCOMPARE(m_tracker->keptAsidePaths(), QStringList());
            QCOMPARE(journalsLeft, QStringList());
            // A second start still gives 5 + 1 = 6 prompts, so the journal was not applied twice.
            restart();
            QCOMPARE(m_tracker->promptEvents().size(), 6);
            return;
        }
        // The stored text must be the same byte for byte, not just hold the same prompts.
        QCOMPARE(m_defaults->data(promptKey), list);
        QCOMPARE(m_tracker->promptEvents().size(), 5);
        QCOMPARE(journalsLeft, QStringList());
        QCOMPARE(m_tracker->keptAsidePaths().size(), 1);
        const QString copy = m_tracker->keptAsidePaths().constFirst();
        QVERIFY2(copy.startsWith(dataFolder() + "/Recovered/"), qPrintable(copy));
        QFile keptAside(copy);
        QVERIFY(keptAside.open(QIODevice::ReadOnly));
        QCOMPARE(keptAside.readAll(), journal);
        QVERIFY(m_tracker->storedDataNotice().contains(copy));

        m_tracker->recordUserPrompt("c");
        // Saves the new prompt and starts again. The refused journal has left the settings folder,
        // so this start has nothing to report, and the list has grown from 5 to 6.
        restart();
        QCOMPARE(m_tracker->keptAsidePaths(), QStringList()); // told once
        QCOMPARE(m_tracker->promptEvents().size(), 6);
        QCOMPARE(m_tracker->promptEvents().constLast().modelId, "c");
    }

    // Stored token events written by hand: what each reads as, and whether the stored value is kept aside.
    void awkwardStoredTextsReadAsWritten_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QStringList>("models");
        QTest::addColumn<QList<qint64>>("tokens");
        QTest::addColumn<bool>("keptAside");
        // All elements in this table share one id, so the rows also show that a repeated id does
        // not cost an element its place.
        const QByteArray id = "\"id\":\"" + QUuid::createUuid().toString(QUuid::WithoutBraces).toUtf8() + "\"";
        const auto event = [&id](const QByteArray &model, const QByteArray &tokens, const QByteArray &date = "10.5") {
            return "{" + id + ",\"date\":" + date + ",\"modelId\":\"" + model + "\",\"tokens\":" + tokens + "}";
        };
        const auto list = [](const QByteArray &elements) { return "[" + elements + "]"; };
        QTest::newRow("escapes") << list(event(R"(a\"b\\c\/d\n\t\r\b\f\u00e9)", "1"))
                                 << QStringList{"a\"b\\c/d\n\t\r\b\f\u00e9"} << QList<qint64>{1} << false;
        // The pair is read as one character, and the half without a partner is kept as it is, not
        // replaced or refused.
        QTest::newRow("surrogate pair and a lone half")
            << list(event(R"(\ud83d\ude00 \ud800)", "1")) << QStringList{QString::fromUtf16(u"\U0001F600 \xD800")}
            << QList<qint64>{1} << false;
        // The length 3 is given because the expected text would otherwise end at the NUL.
        QTest::newRow("NUL escaped") << list(event(R"(a\u0000b)", "1")) << QStringList{QString::fromUtf16(u"a\0b", 3)} << QList<qint64>{1} << false;
        QTest::newRow("UTF-8 text") << list(event("caf\xc3\xa9 \xf0\x9f\x91\x8d", "1")) << QStringList{"café 👍"}
                                    << QList<qint64>{1} << false;
        QTest::newRow("escaped key") << list("{" + id + R"(,"date":1,"model\u0049d":"m","tokens":2})")
                                     << QStringList{"m"} << QList<qint64>{2} << false;
        // 9007199254740993 is 2^53 + 1, which a double cannot hold, so the count has to be read as
        // a whole number. Written as 4.0, a count still reads as 4.
        QTest::newRow("exponent and long numbers")
            << list(event("m", "9007199254740993", "7.5e2") + "," + event("n", "4.0", "123456789.123456789"))
            << QStringList{"m", "n"} << QList<qint64>{9007199254740993, 4} << false;
        // 18446744073709551616 is 2^64, one more than 64 bits can hold, and 1e30 is larger still.
        // Each costs just its own element.
        QTest::newRow("numbers beyond 64 bits lose their element")
            << list(event("m", "1e30") + "," + event("n", "18446744073709551616") + "," + event("o", "3"))
            << QStringList{"o"} << QList<qint64>{3} << true;
        QTest::newRow("an element that is no object, or lacks a key")
            << list("\"text\",[]," + event("m", "1") + ",{" + id + ",\"date\":1,\"tokens\":2}") << QStringList{"m"}
            << QList<qint64>{1} << true;
        // Here the document itself is broken, so even the complete event before the break is not
        // read. The next row is alike: the byte 0xff does not occur in UTF-8, and the whole list
        // is lost.
        QTest::newRow("truncated") << "[" + event("m", "1") + ",{\"id\":" << QStringList() << QList<qint64>() << true;
        QTest::newRow("bytes that are not UTF-8") << list(event("m\xff", "1")) << QStringList() << QList<qint64>() << true;
        QTest::newRow("control character as Qt's parser takes it")
            << list(event("m\x01", "1")) << QStringList{"m\x01"} << QList<qint64>{1} << false;
        // More models than are remembered at once, taking turns; the same text escaped, as UTF-8 and as
        // Latin-1 look-alikes.
        const QList<std::pair<QByteArray, QString>> turns{
            {"a", "a"}, {"caf\xc3\xa9", "café"}, {"", ""}, {R"(caf\u00e9)", "café"}, {"caf\xc3\x83\xc2\xa9", "caf\u00c3\u00a9"},
            {"b", "b"}, {"c", "c"}, {"a", "a"}, {"", ""}, {"caf\xc3\xa9", "café"}, {"d", "d"}, {"a", "a"}};
        QByteArray turnEvents;
        QStringList turnModels;
        for (const auto &[stored, model] : turns) {
            turnEvents += (turnEvents.isEmpty() ? "" : ",") + event(stored, "1");
            turnModels << model;
        }
        // All twelve events have the same date, and a comes three times, yet twelve records come
        // back. Pieces of a minute are joined just where they stand next to each other with the
        // same model.
        QTest::newRow("models taking turns") << list(turnEvents) << turnModels << QList<qint64>(turns.size(), 1) << false;
    }

    void awkwardStoredTextsReadAsWritten()
    {
        QFETCH(QByteArray, value);
        QFETCH(QStringList, models);
        QFETCH(QList<qint64>, tokens);
        QFETCH(bool, keptAside);
        m_defaults->setData(tokenEventKey, value);
        open();

        QStringList readModels;
        QList<qint64> readTokens;
        for (const TokenUsageEvent &event : m_tracker->tokenUsageEvents()) {
            readModels << event.modelId;
            readTokens << event.tokens;
        }
        QCOMPARE(readModels, models);
        QCOMPARE(readTokens, tokens);
        QCOMPARE(m_tracker->keptAsidePaths().size(), keptAside ? 1 : 0);
        if (keptAside) {
            QFile copy(m_tracker->keptAsidePaths().constFirst());
            QVERIFY(copy.open(QIODevice::ReadOnly));
            QCOMPARE(copy.readAll(), value);
        }
    }

    // A long list is read in parts side by side: every element that decodes arrives in its place, and the
    // bad ones lose only themselves wherever they stand.
    void longStoredListsKeepTheirOrder()
    {
        QJsonArray events;
        QList<qint64> expected;
        // The first and the last element, two neighbours and one on its own.
        const QList<int> bad{0, 4095, 4096, 9000, 19999};
        for (int i = 0; i < 20000; ++i) {
            // Neighbours differ in model, so none are joined although 60 of them share a minute.
            // The token count equals the position, which lets the loop below work out the model id
            // each record should have.
            QJsonObject event{{"id", QUuid::createUuid().toString(QUuid::WithoutBraces)}, {"date", double(i)},
                              {"modelId", QString("m%1").arg(i % 7)}, {"tokens", i}};
            if (bad.contains(i))
                event["tokens"] = "many";
            else
                expected << i;
            events.append(event);
        }
        m_defaults->setData(tokenEventKey, compact(events));
        open();

        QList<qint64> tokens;
        for (const TokenUsageEvent &event : m_tracker->tokenUsageEvents()) {
            tokens << event.tokens;
            QCOMPARE(event.modelId, QString("m%1").arg(event.tokens % 7));
        }
        QCOMPARE(tokens, expected);
        // Five bad elements, but one copy, since the stored value is kept aside as a whole.
        QCOMPARE(m_tracker->keptAsidePaths().size(), 1);
    }

    void liveRatesCountTheirWindowsAgainstTheClock()
    {
        m_tracker->recordUserPrompt("a");
        m_now = m_now.addSecs(58);
        m_tracker->setCurrentGeneratingModel("a");
        m_tracker->recordGeneratedCharacters(48); // 12 tokens
        m_now = m_now.addSecs(2);
        QCOMPARE(m_tracker->liveRPM(), 1); // exactly 60 seconds old still counts
        QCOMPARE(m_tracker->liveTPM(), 12);
        // The window is five seconds long: 12 tokens / 5 = 2.4, although the piece is just 2
        // seconds old.
        QCOMPARE(m_tracker->tokensPerSecond(), 2.4);
        m_tracker->tickTPMHistory();
        // The history always holds 30 values with the newest at the end, so one tick pushes out a
        // zero and adds the current rate of 12.
        QList<double> expected(29, 0.0);
        expected.append(12.0);
        QCOMPARE(m_tracker->tpmHistory(), expected);

        // Each rate has its own window: after 6 seconds the piece has left the five-second one but
        // still counts for the minute, which the prompt has now left.
        m_now = m_now.addSecs(4); // the piece is 6 seconds old, the prompt 64
        QCOMPARE(m_tracker->tokensPerSecond(), 0.0);
        QCOMPARE(m_tracker->liveRPM(), 0);
        QCOMPARE(m_tracker->liveTPM(), 12);
    }

    // A stream read faster than the clock ticks (pieces a millisecond apart) still counts every token in
    // the windows it falls in, whole milliseconds of ten at a time.
    void liveRatesCountAFastStreamWhole()
    {
        m_tracker->setCurrentGeneratingModel("a");
        const QDateTime start = m_now;
        for (int piece = 0; piece < 3000; ++piece) {
            m_now = start.addMSecs(piece);
            m_tracker->recordGeneratedCharacters(4); // 1 token
        }
        m_now = start.addMSecs(3000);
        // The pieces lie at 0 to 2,999 ms, so all 3,000 are in both windows: 3,000 in the minute
        // and 3,000 / 5 = 600 a second.
        QCOMPARE(m_tracker->liveTPM(), 3000);
        QCOMPARE(m_tracker->tokensPerSecond(), 600.0);
        // The minute now begins at 1,500 ms, which leaves the pieces from 1,500 to 2,999.
        m_now = start.addMSecs(61500); // the pieces of the first second and a half are out of the minute
        QCOMPARE(m_tracker->liveTPM(), 1500);
        // The clock goes back, so the later query above must not have thrown these pieces away.
        // The window begins at 1,000 ms and holds 2,000 tokens: 2,000 / 5 = 400.
        m_now = start.addMSecs(6000); // those of the last two seconds are in the last five
        QCOMPARE(m_tracker->tokensPerSecond(), 400.0);
    }

    void snapshotDescribesTheOpenChatAndAllChats_data()
    {
        QTest::addColumn<QList<ChatMessage>>("messages");
        QTest::addColumn<QString>("modelId");
        QTest::addColumn<std::optional<QString>>("modelName");
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QList<qint64>>("counts"); // messages, user, AI, characters, tokens, chats

        const QList<ChatMessage> none;
        // 5 + 10 = 15 characters, which make 4 tokens. The error counts as a message and its text
        // is counted, but it is neither the user's nor the AI's.
        const QList<ChatMessage> userAndError{ChatMessage{.content = "hello", .isUser = true},
                                              ChatMessage{.content = "0123456789", .isError = true}};
        // The thumb with a skin tone is two code points but one character to the reader, and is
        // counted as 1: 1 + 2 + 4 = 7 characters, 2 tokens.
        const QList<ChatMessage> withToolResults{ChatMessage{.content = "👍🏽", .isUser = true},
                                                 ChatMessage{.content = "ok", .isToolResult = true},
                                                 ChatMessage{.content = "done"}};
        QTest::newRow("empty chat, id only") << none << "llama3" << std::optional<QString>() << "llama3"
                                             << QList<qint64>{0, 0, 0, 0, 0, 0};
        // Without a model id the name is not used. With one, a name that is not empty is shown,
        // and otherwise the id, as the rows around this one show.
        QTest::newRow("no model, a name") << none << "" << std::optional<QString>("Llama") << "None selected"
                                          << QList<qint64>{0, 0, 0, 0, 0, 0};
        QTest::newRow("empty name") << userAndError << "m" << std::optional<QString>("") << "m"
                                    << QList<qint64>{2, 1, 0, 15, 4, 1};
        QTest::newRow("named, tool results count as AI")
            << withToolResults << "m" << std::optional<QString>("Model M") << "Model M"
            << QList<qint64>{3, 1, 2, 7, 2, 1};
    }
    void snapshotDescribesTheOpenChatAndAllChats()
    {
        QFETCH(QList<ChatMessage>, messages);
        QFETCH(QString, modelId);
        QFETCH(std::optional<QString>, modelName);
        QFETCH(QString, engine);
        QFETCH(QList<qint64>, counts);
        // No other conversations are given, so the figures for all chats must equal those of the
        // open one. The draft is d, r and one emoji, 3 characters.
        m_tracker->syncChatState({.messages = messages, .draft = "dr👍🏽", .modelId = modelId, .modelName = modelName});
        QCOMPARE(m_tracker->selectedEngine(), engine);
        QCOMPARE((QList<qint64>{m_tracker->currentMessageCount(), m_tracker->currentUserMessageCount(),
                                m_tracker->currentAIMessageCount(), m_tracker->currentCharacterCount(),
                                m_tracker->currentApproxTokens(), m_tracker->totalChats()}),
                 counts);
        QCOMPARE(m_tracker->hasActiveChat(), !messages.isEmpty());
        QCOMPARE(m_tracker->draftLength(), 3);
        QCOMPARE(m_tracker->connectionState(), "idle");
        QCOMPARE(m_tracker->totalAllCharacters(), counts[3]);
    }

    void allChatsFiguresCoverEveryConversationAndChangeOnlyWhenTheyDo()
    {
        const Conversation stored{.id = QUuid::createUuid(), .messages = {ChatMessage{.content = "0123456789"}}};
        ChatSnapshot snapshot{.messages = {ChatMessage{.content = "abc", .isUser = true}},
                              .generating = true,
                              .otherConversations = {stored, Conversation{.id = QUuid::createUuid()}}};
        m_tracker->syncChatState(snapshot);
        // The open chat, the stored one and the empty one. The empty one adds no characters but
        // counts as a chat; the others give 3 + 10 = 13.
        QCOMPARE(m_tracker->totalChats(), 3);
        QCOMPARE(m_tracker->totalAllCharacters(), 13);
        QCOMPARE(m_tracker->totalAllApproxTokens(), 4);
        QCOMPARE(m_tracker->connectionState(), "streaming");
        QVERIFY(m_tracker->isGenerating());

        QSignalSpy changed(m_tracker.get(), &StatisticsTracker::snapshotChanged);
        // The same state again must stay silent, or views would redraw for nothing.
        m_tracker->syncChatState(snapshot);
        QCOMPARE(changed.count(), 0);
        // The id and the number of messages stay the same and just the text shrinks, so comparing
        // those alone would miss the change. The new total is 3 + 5 = 8.
        snapshot.otherConversations[0].messages[0].content = "01234";
        m_tracker->syncChatState(snapshot);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(m_tracker->totalAllCharacters(), 8);
    }

    // Days are local days: across the spring change to summer time and at local midnight.
    void eventsFallOnTheirLocalDays()
    {
        m_now = local(2026, 3, 28, 23, 59); // Saturday
        m_tracker->recordUserPrompt("a");
        m_now = local(2026, 3, 29, 0, 0); // Sunday, 23 hours long
        m_tracker->recordUserPrompt("a");
        m_now = local(2026, 3, 29, 23, 59);
        m_tracker->recordUserPrompt("b");
        // This is 47 hours after Saturday began, as Sunday has 23. Days counted as 86,400 seconds
        // each would still put this prompt on Sunday.
        m_now = local(2026, 3, 30, 0, 0); // Monday
        m_tracker->recordUserPrompt("b");

        const QDateTime from = QDate(2026, 3, 28).startOfDay();
        const QDateTime to = m_now; // the upper end is included
        const auto days = m_tracker->promptsByDay(from, to);
        QCOMPARE(days.size(), 3);
        QCOMPARE(days[0], std::make_pair(QDate(2026, 3, 28).startOfDay(), qint64(1)));
        QCOMPARE(days[1], std::make_pair(QDate(2026, 3, 29).startOfDay(), qint64(2)));
        QCOMPARE(days[2], std::make_pair(QDate(2026, 3, 30).startOfDay(), qint64(1)));
        // One millisecond less leaves out the prompt at Monday midnight. The next line keeps both
        // ends and counts the two of Sunday and that one.
        QCOMPARE(m_tracker->promptCount(from, to.addMSecs(-1)), 3);
        QCOMPARE(m_tracker->prompts(QDate(2026, 3, 29).startOfDay(), to).size(), 3);
        // The list begins with Monday: 1 there, 1 on Saturday and 2 on Sunday.
        QCOMPARE(m_tracker->weekdayCounts(from, to), (QList<qint64>{1, 0, 0, 0, 0, 1, 2}));
        QCOMPARE(m_tracker->mostActiveWeekday(from, to), std::make_pair(QString("Sunday"), qint64(2)));
        QCOMPARE(m_tracker->promptsByModel(from, to),
                 (QList<std::pair<QString, qint64>>{{"a", 2}, {"b", 2}}));
        // A tie between Sunday and Monday names Monday.
        QCOMPARE(m_tracker->mostActiveWeekday(QDate(2026, 3, 29).startOfDay().addSecs(3600), to),
                 std::make_pair(QString("Monday"), qint64(1)));
        // A range without prompts names no day and gives a dash with 0, so callers need no check
        // of their own.
        QCOMPARE(m_tracker->mostActiveWeekday(QDate(2026, 4, 1).startOfDay(), QDate(2026, 4, 9).startOfDay()),
                 std::make_pair(QString("—"), qint64(0)));
        QCOMPARE(m_tracker->weekdayCounts(to.addDays(1), to.addDays(2)), QList<qint64>(7, 0));
    }

    void tokenTotalsByDayAndByModel()
    {
        m_tracker->setCurrentGeneratingModel("a");
        m_tracker->recordGeneratedCharacters(20); // 5
        m_tracker->setCurrentGeneratingModel("b");
        m_tracker->recordGeneratedCharacters(28); // 7
        m_now = m_now.addDays(1);
        m_tracker->setCurrentGeneratingModel("a");
        m_tracker->recordGeneratedCharacters(16); // 4
        const QDateTime from = m_now.addDays(-7);
        // The largest total comes first: a has 5 + 4 = 9 and b has 7.
        QCOMPARE(m_tracker->tokensByModel(from, m_now), (QList<std::pair<QString, qint64>>{{"a", 9}, {"b", 7}}));
        QCOMPARE(m_tracker->tokenTotal(from, m_now), 16);
        QCOMPARE(m_tracker->tokenUsage(from, m_now).size(), 3);
        const auto days = m_tracker->tokensByDay(from, m_now);
        // The range touches eight dates, but just the two with tokens are listed. The first holds
        // 5 + 7 = 12.
        QCOMPARE(days.size(), 2);
        QCOMPARE(days[0].second, 12);
        QCOMPARE(days[1], std::make_pair(m_now.date().startOfDay(), qint64(4)));

        // More models than the tally keeps at hand, taking turns, then the first again.
        m_now = m_now.addDays(1);
        // Both ends of the range below are this same moment, which works because both are
        // included, and it leaves out the records of the days before.
        const QDateTime turnsFrom = m_now;
        const QStringList turns{"m0", "m1", "m2", "m3", "m4", "m5", "m0"};
        for (qsizetype i = 0; i < turns.size(); ++i) {
            m_tracker->setCurrentGeneratingModel(turns[i]);
            m_tracker->recordGeneratedCharacters(4 * (i + 1)); // i + 1 tokens
        }
        // The seven turns give 1 to 7 tokens. The model m0 has the first and the last, 1 + 7 = 8,
        // so it must be found again after five others and not listed twice.
        QCOMPARE(m_tracker->tokensByModel(turnsFrom, m_now),
                 (QList<std::pair<QString, qint64>>{{"m0", 8}, {"m5", 6}, {"m4", 5}, {"m3", 4}, {"m2", 3}, {"m1", 2}}));
    }

    void uptimeShowsHoursMinutesAndSeconds_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << "00:00:00";
        QTest::newRow("negative") << -5.0 << "00:00:00";
        // A part of a second is cut off, not rounded: 3,725.9 is 1 hour, 2 minutes and 5 seconds.
        QTest::newRow("fraction") << 3725.9 << "01:02:05";
        // Hours go on past 24 and may take three digits, since there is no field for days: 360,000
        // / 3,600 = 100.
        QTest::newRow("past a day") << 360000.0 << "100:00:00";
    }
    void uptimeShowsHoursMinutesAndSeconds()
    {
        QFETCH(double, seconds);
        QFETCH(QString, text);
        QCOMPARE(StatisticsTracker::formatUptime(seconds), text);
    }
};

OVRI_TEST(StatisticsTrackerTest);
#include "tst_statisticstracker.moc"

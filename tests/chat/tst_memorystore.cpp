/*
 * Checks the fact list a memory store keeps: its order, its duplicate rule, its cap of 100 and
 * what reaches the settings. A test starts from a fresh environment and fresh defaults, plants raw
 * settings if it needs them, and only then calls open(), so that the new store finds them. To show
 * that something was or was not persisted, a test tears down the store, opens a new one over the
 * same settings and looks at the facts again. The order of teardown matters, because the store is
 * built on a reference to the defaults.
 */
#include "MemoryFixture.h"
#include "chat/MemoryStore.h"
#include "support/TestEnvironment.h"
#include "support/TestMain.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using MemoryFixture::numberedFacts;

namespace {
const QString memoriesKey = QStringLiteral("ovri_memories");

// Builds a fact of a chosen age with a new random id. The seconds become whole milliseconds after
// the start of 2001 in UTC, so 90 gives 00:01:30 on 1 January 2001.
MemoryItem fact(const QString &text, double secondsSince2001)
{
    const QDateTime epoch2001(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    return {QUuid::createUuid(), text, epoch2001.addMSecs(qint64(secondsSince2001 * 1000))};
}

// Gives the bytes for planting a list directly in the settings, without going through a store.
QByteArray storedList(const QList<MemoryItem> &items)
{
    return QJsonDocument(JsonFields::arrayOf(items, DateForm::SecondsSince2001)).toJson(QJsonDocument::Compact);
}
} // namespace

class MemoryStoreTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnvironment> m_environment;
    // Declared after the environment and before the store, so that even implicit destruction,
    // which runs in reverse, takes the store down before the defaults it refers to.
    std::unique_ptr<UserDefaults> m_defaults;
    std::unique_ptr<MemoryStore> m_store;

    QString dataFolder() const { return m_environment->dataHome() + QStringLiteral("/Ovri"); }
    // The new store is built before the assignment releases an old one. Callers that already have
    // a store therefore reset it first, or two would exist at once over the same defaults.
    void open() { m_store = std::make_unique<MemoryStore>(*m_defaults, dataFolder()); }

    // Everything written reaches the settings files, and a restarted application reads them.
    void restart()
    {
        // The store goes first because it was built on these defaults and may still have writes to
        // hand them. The defaults go next, so the new ones are opened after the old ones have
        // closed.
        m_store.reset();
        m_defaults.reset();
        m_defaults = m_environment->openDefaults();
        open();
    }

    // Removes the stored list behind the store's back: after a restart it is back only if written again.
    void forgetStoredList()
    {
        m_store.reset(); // lets its pending writes land first
        m_defaults->remove(memoriesKey);
        open();
    }

private slots:
    void init()
    {
        m_environment = std::make_unique<TestEnvironment>();
        m_defaults = m_environment->openDefaults();
    }

    void cleanup()
    {
        // Reverse order of creation: store, then defaults, then the environment that holds their
        // files.
        m_store.reset();
        m_defaults.reset();
        m_environment.reset();
    }

    void freshInstallationIsOffWithLearningOnAndNoFacts()
    {
        open();
        QVERIFY(!m_store->isEnabled());
        QVERIFY(m_store->isAutoLearnEnabled());
        QVERIFY(m_store->memories().isEmpty());
        QCOMPARE(m_store->systemTurnText(), std::nullopt);
    }

    void switchesAreWrittenOnlyWhenTheyChange()
    {
        open();
        // Attached before the first change. The count of one below therefore covers both
        // setEnabled(true) calls, of which the second changes nothing.
        QSignalSpy enabledSpy(m_store.get(), &MemoryStore::isEnabledChanged);
        m_store->setEnabled(true);
        m_store->setAutoLearnEnabled(false);
        QCOMPARE(m_defaults->value("ovri_memory_enabled"), QJsonValue(true));
        QCOMPARE(m_defaults->value("ovri_memory_autolearn_enabled"), QJsonValue(false));

        m_defaults->remove("ovri_memory_enabled"); // a second write would bring it back
        m_store->setEnabled(true);
        QVERIFY(!m_defaults->contains("ovri_memory_enabled"));
        QCOMPARE(enabledSpy.count(), 1);

        // Puts back the key removed above. Without it the restarted store would find no switch and
        // fall back to off.
        m_defaults->setValue("ovri_memory_enabled", true);
        restart();
        QVERIFY(m_store->isEnabled());
        QVERIFY(!m_store->isAutoLearnEnabled());
    }

    void storedListIsReadNewestFirstKeepingTiesInOrder()
    {
        // The dates 10, 50, 90, 50 must come out as 90, 50, 50, 10, with tie A still ahead of tie
        // B, so the sort has to be stable.
        const QList<MemoryItem> stored{fact("old", 10), fact("tie A", 50), fact("newest", 90), fact("tie B", 50)};
        m_defaults->setData(memoriesKey, storedList(stored));
        open();
        QCOMPARE(m_store->factTexts(), (QStringList{"newest", "tie A", "tie B", "old"}));
        QCOMPARE(m_store->memories().first(), stored[2]);
    }

    void listIsStoredAsCompactArrayOfThreeKeys()
    {
        open();
        QVERIFY(m_store->addManual("Works as a nurse"));
        // Taken before the restart, so that the list read back can be compared with the one that
        // was held in memory.
        const QList<MemoryItem> added = m_store->memories();
        restart();
        QCOMPARE(m_store->memories(), added);

        const QByteArray data = m_defaults->data(memoriesKey);
        QVERIFY(!data.contains('\n'));
        const QJsonArray array = QJsonDocument::fromJson(data).array();
        QCOMPARE(array.size(), 1);
        const QJsonObject item = array[0].toObject();
        // QJsonObject returns its keys sorted, so this checks which keys exist and not their order
        // in the stored text.
        QCOMPARE(item.keys(), (QStringList{"createdAt", "id", "text"}));
        QCOMPARE(item["id"].toString(), added[0].id.toString(QUuid::WithoutBraces).toUpper());
        QCOMPARE(item["text"].toString(), QStringLiteral("Works as a nurse"));
        const QDateTime epoch2001(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
        // Dividing by 1000.0 turns the milliseconds into fractional seconds. The stored time may
        // differ from now by less than five seconds either way.
        QVERIFY(qAbs(item["createdAt"].toDouble() - epoch2001.msecsTo(QDateTime::currentDateTimeUtc()) / 1000.0) < 5);
    }

    void unreadableListIsKeptAsideBeforeItIsReplaced()
    {
        // The array is valid JSON, but the id cannot be parsed as a UUID, and that one entry makes
        // the whole list load as empty.
        const QByteArray broken = "[{\"id\":\"not-a-uuid\",\"text\":\"x\",\"createdAt\":1}]";
        m_defaults->setData(memoriesKey, broken);
        open();
        QVERIFY(m_store->memories().isEmpty());
        // Loading leaves the unreadable bytes where they are; it is the later addManual() that
        // replaces them, once the copy exists.
        QCOMPARE(m_defaults->data(memoriesKey), broken);
        QVERIFY(m_store->keptAsidePath());

        QVERIFY(m_store->addManual("Has a dog"));
        QFile keptAside(*m_store->keptAsidePath());
        QVERIFY(keptAside.open(QIODevice::ReadOnly));
        QCOMPARE(keptAside.readAll(), broken);
        QVERIFY(keptAside.fileName().startsWith(dataFolder() + "/Recovered/ovri_memories-"));
        restart();
        QCOMPARE(m_store->factTexts(), QStringList{"Has a dog"});
    }

    void duplicateTestIgnoresCaseBothWays_data()
    {
        QTest::addColumn<QString>("candidate");
        QTest::addColumn<bool>("duplicate");
        QTest::newRow("same, other case") << "lives in paris" << true;
        QTest::newRow("part of stored") << "Paris" << true;
        QTest::newRow("contains stored") << "Lives in Paris, France" << true;
        QTest::newRow("other city") << "Lives in Lyon" << false;
        QTest::newRow("accents count") << "Lives in Pàris" << false;
        // An empty string is contained in any text, so a plain containment test would call it a
        // duplicate. The rule has to exclude it.
        QTest::newRow("empty covers nothing") << "" << false;
    }

    void duplicateTestIgnoresCaseBothWays()
    {
        QFETCH(QString, candidate);
        QFETCH(bool, duplicate);
        open();
        QVERIFY(m_store->addManual("Lives in Paris"));
        QCOMPARE(m_store->isDuplicate(candidate), duplicate);
    }

    // The same exclusion from the other side: "Has a dog" contains the stored empty text, so
    // without it one blank fact would block all new ones.
    void blankStoredFactCoversNothing()
    {
        m_defaults->setData(memoriesKey, storedList({fact("", 1)}));
        open();
        m_store->addExtracted({"Has a dog"});
        QCOMPARE(m_store->factTexts(), (QStringList{"Has a dog", ""}));
    }

    void extractedFactsGoInFrontNewestFirstWithoutDuplicates()
    {
        open();
        QVERIFY(m_store->addManual("Older fact"));
        QSignalSpy changed(m_store.get(), &MemoryStore::memoriesChanged);
        // Accepted facts go to the front one by one, which reverses the batch. "lives in paris" is
        // refused because of "Lives in Paris" from the same batch, so four of the five are added,
        // with one signal for the whole call.
        m_store->addExtracted({"Has a cat", "Lives in Paris", "Rides a bike", "lives in paris", "Plays chess"});
        const QStringList expected{"Plays chess", "Rides a bike", "Lives in Paris", "Has a cat", "Older fact"};
        QCOMPARE(m_store->factTexts(), expected);
        QCOMPARE(changed.count(), 1);
        restart();
        QCOMPARE(m_store->factTexts(), expected);
    }

    void extractedFactsStopAtTheCap()
    {
        open();
        m_store->addExtracted(numberedFacts(99));
        QCOMPARE(m_store->memories().size(), 99);
        // With 99 facts there is room for one: "one more" makes 100 and "and another" is dropped.
        m_store->addExtracted({"one more", "and another"});
        QCOMPARE(m_store->memories().size(), 100);
        QCOMPARE(m_store->memories().first().text, QStringLiteral("one more"));
        restart();
        QCOMPARE(m_store->memories().size(), 100);
    }

    void extractedDuplicatesOnlyWriteNothing()
    {
        open();
        QVERIFY(m_store->addManual("Has two cats"));
        forgetStoredList();
        // Fills the list in memory without writing it. If one of the two calls below wrote, this
        // fact would come back after the restart.
        m_store->setMemories({fact("Has two cats", 1)});
        m_store->addExtracted({"has two cats", "two cats"});
        m_store->addExtracted({});
        restart();
        QVERIFY(m_store->memories().isEmpty());
    }

    void typedFactsAreTrimmedAndRefusedWhenBlankCoveredOrFull()
    {
        open();
        QVERIFY(m_store->addManual("  likes tea \n"));
        QCOMPARE(m_store->factTexts(), QStringList{"likes tea"});
        QVERIFY(!m_store->addManual("   "));
        QVERIFY(!m_store->addManual("Likes tea"));
        // The typed fact and 99 numbered ones reach the cap of 100, so the last refusal is for
        // lack of room.
        m_store->addExtracted(numberedFacts(99));
        QVERIFY(m_store->isFull());
        QVERIFY(!m_store->addManual("plays the cello"));
    }

    void removeAndClear()
    {
        open();
        m_store->addExtracted({"Has a cat", "Rides a bike"});
        forgetStoredList();
        m_store->setMemories({fact("Has a cat", 1)});
        m_store->remove(QUuid::createUuid()); // written even though nothing was removed
        restart();
        QCOMPARE(m_store->factTexts(), QStringList{"Has a cat"});

        // An added fact goes in front, so first() below is "Rides a bike" and "Has a cat" stays.
        m_store->addExtracted({"Rides a bike"});
        m_store->remove(m_store->memories().first().id);
        restart();
        QCOMPARE(m_store->factTexts(), QStringList{"Has a cat"});

        m_store->clearAll();
        QVERIFY(m_store->memories().isEmpty());
        restart();
        QVERIFY(m_store->memories().isEmpty());
        // Planted under a store whose own list is empty. If clearAll() wrote that empty list, this
        // fact would be gone after the restart.
        m_defaults->setData(memoriesKey, storedList({fact("Stays put", 1)}));
        m_store->clearAll(); // already empty: writes nothing
        restart();
        QCOMPARE(m_store->factTexts(), QStringList{"Stays put"});
    }

    void longerStoredListLoadsWholeButTakesNoMore()
    {
        QList<MemoryItem> stored;
        // The falling dates keep the facts in index order. The semicolon closes the number, so
        // "stored fact 1;" is not part of "stored fact 12;".
        for (int i = 0; i < 120; ++i)
            stored << fact(QStringLiteral("stored fact %1;").arg(i), 1000 - i);
        m_defaults->setData(memoriesKey, storedList(stored));
        open();
        QCOMPARE(m_store->memories().size(), 120);
        m_store->addExtracted({"something new"});
        QVERIFY(!m_store->addManual("something else"));
        QCOMPARE(m_store->memories().size(), 120);
    }

    // There is no text while memory is off, and none while it is on without facts. Otherwise the
    // facts are listed newest first, so Porto precedes Ana.
    void systemTurnListsFactsOnlyWhileMemoryIsOn()
    {
        open();
        m_store->addExtracted({"Is called Ana", "Lives in Porto"});
        QCOMPARE(m_store->systemTurnText(), std::nullopt);
        m_store->setEnabled(true);
        QCOMPARE(m_store->systemTurnText(),
                 QStringLiteral("What you remember about this user from earlier conversations:\n"
                                "- Lives in Porto\n- Is called Ana"));
        m_store->clearAll();
        QCOMPARE(m_store->systemTurnText(), std::nullopt);
    }
};

OVRI_TEST(MemoryStoreTest);
#include "tst_memorystore.moc"

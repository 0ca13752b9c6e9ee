#include "chat/MemoryStore.h"
#include "support/TestEnvironment.h"
#include "support/TestMain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

namespace {
const QString memoriesKey = QStringLiteral("ovri_memories");

MemoryItem fact(const QString &text, double secondsSince2001)
{
    const QDateTime epoch2001(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    return {QUuid::createUuid(), text, epoch2001.addMSecs(qint64(secondsSince2001 * 1000))};
}

QStringList texts(const MemoryStore &store)
{
    return store.factTexts();
}

QStringList numberedFacts(int count)
{
    QStringList facts;
    for (int i = 0; i < count; ++i)
        facts << QStringLiteral("fact number %1 of the list;").arg(i);
    return facts;
}
} // namespace

class MemoryStoreTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnvironment> m_environment;
    std::unique_ptr<UserDefaults> m_defaults;

    std::unique_ptr<MemoryStore> openStore() { return std::make_unique<MemoryStore>(*m_defaults); }

    // What a restarted application reads.
    std::unique_ptr<MemoryStore> restart()
    {
        m_defaults.reset();
        m_defaults = m_environment->openDefaults();
        return openStore();
    }

private slots:
    void init()
    {
        m_environment = std::make_unique<TestEnvironment>();
        m_defaults = m_environment->openDefaults();
    }

    void cleanup()
    {
        m_defaults.reset();
        m_environment.reset();
    }

    void freshInstallationIsOffWithLearningOnAndNoFacts()
    {
        const auto store = openStore();
        QVERIFY(!store->isEnabled());
        QVERIFY(store->isAutoLearnEnabled());
        QVERIFY(store->memories().isEmpty());
        QCOMPARE(store->systemTurnText(), std::nullopt);
    }

    void switchesAreWrittenOnlyWhenTheyChange()
    {
        auto store = openStore();
        QSignalSpy enabledSpy(store.get(), &MemoryStore::isEnabledChanged);
        store->setEnabled(true);
        store->setAutoLearnEnabled(false);
        QCOMPARE(m_defaults->value("ovri_memory_enabled"), QJsonValue(true));
        QCOMPARE(m_defaults->value("ovri_memory_autolearn_enabled"), QJsonValue(false));

        m_defaults->remove("ovri_memory_enabled"); // a second write would bring it back
        store->setEnabled(true);
        QVERIFY(!m_defaults->contains("ovri_memory_enabled"));
        QCOMPARE(enabledSpy.count(), 1);

        m_defaults->setValue("ovri_memory_enabled", true);
        store = restart();
        QVERIFY(store->isEnabled());
        QVERIFY(!store->isAutoLearnEnabled());
    }

    void storedListIsReadNewestFirstKeepingTiesInOrder()
    {
        const QList<MemoryItem> stored{fact("old", 10), fact("tie A", 50), fact("newest", 90), fact("tie B", 50)};
        m_defaults->setData(memoriesKey, QJsonDocument(JsonFields::arrayOf(stored, DateForm::SecondsSince2001)).toJson());
        const auto store = openStore();
        QCOMPARE(texts(*store), (QStringList{"newest", "tie A", "tie B", "old"}));
        QCOMPARE(store->memories().first(), stored[2]);
    }

    void listIsStoredAsCompactArrayOfThreeKeys()
    {
        auto store = openStore();
        QVERIFY(store->addManual("Works as a nurse"));
        const QByteArray data = m_defaults->data(memoriesKey);
        QVERIFY(!data.contains('\n'));
        const QJsonArray array = QJsonDocument::fromJson(data).array();
        QCOMPARE(array.size(), 1);
        const QJsonObject item = array[0].toObject();
        QCOMPARE(item.keys(), (QStringList{"createdAt", "id", "text"}));
        QCOMPARE(item["id"].toString(), store->memories()[0].id.toString(QUuid::WithoutBraces).toUpper());
        QCOMPARE(item["text"].toString(), QStringLiteral("Works as a nurse"));
        const double expected = QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC).msecsTo(QDateTime::currentDateTimeUtc()) / 1000.0;
        QVERIFY(qAbs(item["createdAt"].toDouble() - expected) < 5);

        const auto reread = restart();
        QCOMPARE(reread->memories(), store->memories());
    }

    void undecodableListStartsEmptyAndStaysStoredUntilTheNextChange()
    {
        const QByteArray broken = "[{\"id\":\"not-a-uuid\",\"text\":\"x\",\"createdAt\":1}]";
        m_defaults->setData(memoriesKey, broken);
        const auto store = openStore();
        QVERIFY(store->memories().isEmpty());
        QCOMPARE(m_defaults->data(memoriesKey), broken);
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
    }

    void duplicateTestIgnoresCaseBothWays()
    {
        QFETCH(QString, candidate);
        QFETCH(bool, duplicate);
        const auto store = openStore();
        QVERIFY(store->addManual("Lives in Paris"));
        QCOMPARE(store->isDuplicate(candidate), duplicate);
    }

    void extractedFactsGoInFrontNewestFirstWithoutDuplicates()
    {
        const auto store = openStore();
        QVERIFY(store->addManual("Older fact"));
        QSignalSpy changed(store.get(), &MemoryStore::memoriesChanged);
        store->addExtracted({"Has a cat", "Lives in Paris", "Rides a bike", "lives in paris", "Plays chess"});
        QCOMPARE(texts(*store), (QStringList{"Plays chess", "Rides a bike", "Lives in Paris", "Has a cat", "Older fact"}));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(restart()->factTexts(), texts(*store));
    }

    void extractedFactsStopAtTheCap()
    {
        const auto store = openStore();
        store->addExtracted(numberedFacts(99));
        QCOMPARE(store->memories().size(), 99);
        store->addExtracted({"one more", "and another"});
        QCOMPARE(store->memories().size(), 100);
        QCOMPARE(store->memories().first().text, QStringLiteral("one more"));
        QCOMPARE(restart()->memories().size(), 100);
    }

    void extractedDuplicatesOnlyWriteNothing()
    {
        const auto store = openStore();
        QVERIFY(store->addManual("Has two cats"));
        m_defaults->remove(memoriesKey);
        store->addExtracted({"has two cats", "two cats"});
        store->addExtracted({});
        QVERIFY(!m_defaults->contains(memoriesKey));
    }

    void typedFactsAreTrimmedAndRefusedWhenBlankCoveredOrFull()
    {
        const auto store = openStore();
        QVERIFY(store->addManual("  likes tea \n"));
        QCOMPARE(texts(*store), QStringList{"likes tea"});
        QVERIFY(!store->addManual("   "));
        QVERIFY(!store->addManual("Likes tea"));
        store->addExtracted(numberedFacts(99));
        QVERIFY(store->isFull());
        QVERIFY(!store->addManual("plays the cello"));
    }

    void removeAndClear()
    {
        auto store = openStore();
        store->addExtracted({"Has a cat", "Rides a bike"});
        m_defaults->remove(memoriesKey);
        store->remove(QUuid::createUuid());
        QCOMPARE(texts(*store), (QStringList{"Rides a bike", "Has a cat"}));
        QVERIFY(m_defaults->contains(memoriesKey)); // written even though nothing was removed

        store->remove(store->memories().first().id);
        QCOMPARE(texts(*store), QStringList{"Has a cat"});
        store = restart();
        QCOMPARE(texts(*store), QStringList{"Has a cat"});

        store->clearAll();
        QVERIFY(store->memories().isEmpty());
        m_defaults->remove(memoriesKey);
        store->clearAll();
        QVERIFY(!m_defaults->contains(memoriesKey));
    }

    void longerStoredListLoadsWholeButTakesNoMore()
    {
        QList<MemoryItem> stored;
        for (int i = 0; i < 120; ++i)
            stored << fact(QStringLiteral("stored fact %1;").arg(i), 1000 - i);
        m_defaults->setData(memoriesKey, QJsonDocument(JsonFields::arrayOf(stored, DateForm::SecondsSince2001)).toJson());
        const auto store = openStore();
        QCOMPARE(store->memories().size(), 120);
        store->addExtracted({"something new"});
        QVERIFY(!store->addManual("something else"));
        QCOMPARE(store->memories().size(), 120);
    }

    void systemTurnListsFactsOnlyWhileMemoryIsOn()
    {
        const auto store = openStore();
        store->addExtracted({"Is called Ana", "Lives in Porto"});
        QCOMPARE(store->systemTurnText(), std::nullopt);
        store->setEnabled(true);
        QCOMPARE(store->systemTurnText(),
                 QStringLiteral("What you remember about this user from earlier conversations:\n"
                                "- Lives in Porto\n- Is called Ana"));
        store->clearAll();
        QCOMPARE(store->systemTurnText(), std::nullopt);
    }
};

OVRI_TEST(MemoryStoreTest);
#include "tst_memorystore.moc"

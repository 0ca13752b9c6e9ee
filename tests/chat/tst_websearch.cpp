#include "chat/WebSearchService.h"
#include "chat/WebSearchStore.h"
#include "chat/WebSearchTool.h"
#include "support/TestEnvironment.h"
#include "support/TestMain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>
#include <ctime>

class WebSearchTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The date line is written in this machine's zone; pin one so the expected text is fixed.
        qputenv("TZ", "America/Los_Angeles");
        tzset();
    }

    void formatsResultsAsNumberedEntries()
    {
        QCOMPARE(WebSearchService::formattedResultsForModel({}), QStringLiteral("No results found."));
        QCOMPARE(WebSearchService::formattedResultsForModel({{"https://a.example/x", "First %2 snippet"},
                                                             {"https://b.example/", "Second"}}),
                 QStringLiteral("1. https://a.example/x\n   First %2 snippet\n\n2. https://b.example/\n   Second"));
    }

    void nativeDefinitionOffersOneQueryParameter()
    {
        const QJsonObject definition = WebSearchTool::nativeDefinition();
        QCOMPARE(definition["type"].toString(), QStringLiteral("function"));
        const QJsonObject function = definition["function"].toObject();
        QCOMPARE(function["name"].toString(), QStringLiteral("web_search"));
        QVERIFY(function["description"].toString().startsWith("Search the live web for current, real-world"));
        QVERIFY(function["description"].toString().contains(QStringLiteral("current date or time \u2014 you are given those")));
        const QJsonObject parameters = function["parameters"].toObject();
        QCOMPARE(parameters["type"].toString(), QStringLiteral("object"));
        QCOMPARE(parameters["required"].toArray(), QJsonArray{"query"});
        const QJsonObject query = parameters["properties"].toObject()["query"].toObject();
        QCOMPARE(query["type"].toString(), QStringLiteral("string"));
        QCOMPARE(query["description"].toString(),
                 QStringLiteral("A focused search-engine query \u2014 a few keywords, not a full sentence question."));
    }

    void instructionBlockStartsWithTheLocalDateAndTime()
    {
        // Sunday 2 March 2025, 23:04 UTC = 3:04 PM in Los Angeles.
        const QDateTime sundayAfternoon(QDate(2025, 3, 2), QTime(23, 4), QTimeZone::utc());
        QCOMPARE(WebSearchTool::contextDate(sundayAfternoon), QStringLiteral("Sunday, March 2, 2025 at 3:04 PM PST"));

        const QString block = WebSearchTool::agentInstructionBlock(sundayAfternoon);
        QVERIFY(block.startsWith(QStringLiteral("The current date and time is Sunday, March 2, 2025 at 3:04 PM PST. Use "
                                         "this directly for anything about today, \"now\", or the current date/time "
                                         "\u2014 never search the web for it.\n\nYou also have live web search")));
        QVERIFY(block.contains("\n\nTo search, use a fenced block with the query as JSON:\n\n```ovri:search\n"
                               "{\"query\": \"focused search keywords\"}\n```\n\nAlways close the fence with ``` on "
                               "its own line."));
        QVERIFY(block.endsWith(QStringLiteral("reply in plain language \u2014 never end your turn on a raw tool call.")));
        QCOMPARE(block.count('\n'), 16);
    }

    void switchIsOnUntilTurnedOffAndSurvivesARestart()
    {
        TestEnvironment environment;
        auto defaults = environment.openDefaults();
        {
            WebSearchStore store(*defaults);
            QVERIFY(store.isEnabled());
            QSignalSpy changed(&store, &WebSearchStore::isEnabledChanged);
            store.setEnabled(true);
            QVERIFY(!defaults->contains("ovri_web_search_enabled"));
            store.setEnabled(false);
            QCOMPARE(changed.count(), 1);
        }
        defaults.reset();
        defaults = environment.openDefaults();
        QVERIFY(!WebSearchStore(*defaults).isEnabled());
    }
};

OVRI_TEST(WebSearchTest);
#include "tst_websearch.moc"

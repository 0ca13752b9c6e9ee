/*
 * Pins down the texts web search hands to the model and the switch that turns it on. Results, tool
 * definition and instruction block are compared word for word, so any rewording in the code has to
 * be repeated here. The date text depends on the process time zone, which is fixed once before the
 * tests run. The switch test works on settings from its own TestEnvironment instead of the shared
 * store.
 */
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
        // Makes the C library reread TZ; changing the variable alone need not affect a zone it has
        // already loaded.
        tzset();
    }

    void formatsResultsAsNumberedEntries()
    {
        QCOMPARE(WebSearchService::formattedResultsForModel({}), QStringLiteral("No results found."));
        // The "%2" in the snippet must come through untouched. Building the entry with chained
        // QString::arg calls could take it for a placeholder and put other text in its place.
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
        QCOMPARE(function["description"].toString(),
                 QStringLiteral("Search the live web for current, real-world information that may have changed since "
                                "your training, or that you can't be sure of: recent news and events, today's "
                                "prices/scores/weather/exchange rates, the latest version or status of something, or "
                                "any fact you'd otherwise be guessing at. Returns short snippets from real webpages "
                                "with their source URLs. Do NOT use it for things you already know or can work out "
                                "yourself (general knowledge, explanations, math, coding, writing, reasoning, "
                                "definitions), and do NOT use it for the current date or time \u2014 you are given "
                                "those directly. Only search when the question genuinely needs up-to-date external "
                                "information."));
        // QJsonObject returns its keys sorted, so this compares the full set of keys and not the
        // order they were inserted in.
        QCOMPARE(function.keys(), (QStringList{"description", "name", "parameters"}));
        const QJsonObject parameters = function["parameters"].toObject();
        QCOMPARE(parameters["type"].toString(), QStringLiteral("object"));
        // The query is the sole required parameter.
        QCOMPARE(parameters["required"].toArray(), QJsonArray{"query"});
        const QJsonObject query = parameters["properties"].toObject()["query"].toObject();
        QCOMPARE(query["type"].toString(), QStringLiteral("string"));
        QCOMPARE(query["description"].toString(),
                 QStringLiteral("A focused search-engine query \u2014 a few keywords, not a full sentence question."));
    }

    void instructionBlockIsTheDesignedTextAfterTheLocalDateAndTime()
    {
        // Sunday 2 March 2025, 23:04 UTC = 3:04 PM in Los Angeles.
        const QDateTime sundayAfternoon(QDate(2025, 3, 2), QTime(23, 4), QTimeZone::utc());
        // On this date Los Angeles is still on standard time, eight hours behind UTC: 23:04
        // becomes 15:04, written as 3:04 PM PST. A date in summer would shift by seven hours and
        // carry a different zone name.
        QCOMPARE(WebSearchTool::contextDate(sundayAfternoon), QStringLiteral("Sunday, March 2, 2025 at 3:04 PM PST"));

        // Each list element is one line of the block. Neighbouring literals without a comma
        // between them merge into a single line, so a comma added or lost changes the expected
        // line breaks.
        const QStringList lines{
            "The current date and time is Sunday, March 2, 2025 at 3:04 PM PST. Use this directly for anything "
            "about today, \"now\", or the current date/time — never search the web for it.",
            "",
            "You also have live web search — real internet search, not just what you already know. Use it ONLY "
            "when a question genuinely needs current, real-world information you can't be sure of:",
            "- Recent or breaking news, current events, an unfolding situation",
            "- Today's prices, scores, weather, exchange rates, or similar live figures",
            "- The latest version, release, result, or status of something",
            "- Any fact that may have changed since your training, or that you'd otherwise be guessing at",
            "",
            "Do NOT search for things you already know or can work out yourself — general knowledge, "
            "explanations, math, coding, writing, reasoning, definitions — or for the current date/time given "
            "above. Never search speculatively or \"just to check.\"",
            "",
            "To search, use a fenced block with the query as JSON:",
            "",
            "```ovri:search",
            "{\"query\": \"focused search keywords\"}",
            "```",
            "",
            "Always close the fence with ``` on its own line. After your reply, any ovri:search calls run and their "
            "results (page snippets with source URLs) come back to you in a message beginning \"[Tool results\". "
            "You then continue — this loops until you reply with no tool calls. When you use what search "
            "returned, cite the source URLs. Once you can answer, reply in plain language — never end your "
            "turn on a raw tool call.",
        };
        // Joining puts newlines only between elements, so the block must end without a trailing
        // one.
        QCOMPARE(WebSearchTool::agentInstructionBlock(sundayAfternoon), lines.join('\n'));
    }

    void switchIsOnUntilTurnedOffAndSurvivesARestart()
    {
        TestEnvironment environment;
        auto defaults = environment.openDefaults();
        {
            // The store works on the settings object it is given, so this scope ends it before
            // those settings are closed below.
            WebSearchStore store(*defaults);
            QVERIFY(store.isEnabled());
            QSignalSpy changed(&store, &WebSearchStore::isEnabledChanged);
            // Setting the value it already has must neither write the key nor emit the signal; the
            // default therefore stays unwritten until a real change.
            store.setEnabled(true);
            QVERIFY(!defaults->contains("ovri_web_search_enabled"));
            store.setEnabled(false);
            // One signal for two calls: only the step from on to off counts.
            QCOMPARE(changed.count(), 1);
        }
        // Closing the settings and opening them again from the same environment stands in for a
        // restart, so the value read next must come from what was stored.
        defaults.reset();
        defaults = environment.openDefaults();
        QVERIFY(!WebSearchStore(*defaults).isEnabled());
    }
};

OVRI_TEST(WebSearchTest);
#include "tst_websearch.moc"

#include "core/Graphemes.h"
#include "mcp/MCPCatalog.h"
#include "mcp/MCPConnectionStore.h"
#include "mcp/MCPServiceListing.h"
#include "mcp/MCPToolListing.h"
#include "support/TestMain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

QJsonObject jsonObject(const char *text)
{
    return QJsonDocument::fromJson(text).object();
}

MCPServerDefinition service(const QString &id)
{
    MCPServerDefinition row;
    row.id = id;
    row.displayName = id.toUpper();
    return row;
}

// `count` tools without parameters whose lines in a section are each `lineLength` characters long.
QList<MCPTool> toolsOfLineLength(const QString &prefix, int count, int lineLength)
{
    QList<MCPTool> tools;
    for (int i = 0; i < count; ++i) {
        const QString name = prefix + QString::number(i).rightJustified(3, '0');
        const int fixed = QString("  - " + name + "(): ").size();
        tools.append({name, QString(lineLength - fixed, 'd'), {}});
    }
    return tools;
}

QString sectionOf(const MCPServerDefinition &server, const QList<MCPTool> &tools, qsizetype budget)
{
    return MCPServiceListing(server, tools).section(budget).text;
}

QString listingOf(const QString &block)
{
    const QString marker = "values shown in quotes are the only accepted values):\n";
    return block.mid(block.indexOf(marker) + marker.size());
}

} // namespace

class MCPToolListingTest : public QObject {
    Q_OBJECT
private slots:
    void parametersFollowTheSchema()
    {
        const MCPTool tool{"t", {}, jsonObject(R"({"properties": {"b": {"type": "string"}, "a": {"type": ["string", "null"]},
                                                            "z": {"enum": ["x", 2, 1.5], "description": "Z"}, "c": 4},
                                              "required": ["z", "ghost", "b"]})")};
        const QList<MCPTool::Parameter> expected{{"b", "string", true, {}, std::nullopt},
                                                 {"z", "any", true, {"x", "2", "1.5"}, "Z"},
                                                 {"a", "any", false, {}, std::nullopt},
                                                 {"c", "any", false, {}, std::nullopt}};
        QCOMPARE(tool.parameters(), expected);
        QCOMPARE(tool.requiredParameterNames(), QStringList({"b", "z"}));

        // "required" that is not a list of texts requires nothing; "properties" that is not an object means none.
        QCOMPARE(MCPTool({"t", {}, jsonObject(R"({"properties": {"a": {}}, "required": ["a", 7]})")}).requiredParameterNames(),
                 QStringList());
        QVERIFY(MCPTool({"t", {}, jsonObject(R"({"properties": [1], "required": ["a"]})")}).parameters().isEmpty());
    }

    void exampleArgumentsKeepEachValuesType()
    {
        // A name with quotes and a line break, and a value with a quote: the writer escapes both.
        const QString oddName = QStringLiteral("say \"hi\"\n");
        const QJsonObject properties{{"level", QJsonObject{{"type", "integer"}, {"enum", QJsonArray{1, 2}}}},
                                     {"count", QJsonObject{{"type", "number"}}},
                                     {"flag", QJsonObject{{"type", "boolean"}}},
                                     {"list", QJsonObject{{"type", "array"}}},
                                     {"map", QJsonObject{{"type", "object"}}},
                                     {oddName, QJsonObject{{"type", "string"}}},
                                     {"mode", QJsonObject{{"enum", QJsonArray{"a\"b", "c"}}}},
                                     {"optional", QJsonObject{{"type", "string"}}}};
        const QJsonArray required{"level", "count", "flag", "list", "map", oddName, "mode"};
        const MCPTool tool{"t", {}, QJsonObject{{"properties", properties}, {"required", required}}};
        QJsonParseError error;
        const QJsonObject written = QJsonDocument::fromJson(tool.exampleArgumentsJSON().toUtf8(), &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        const QJsonObject expected{{"level", 1}, {"count", 1}, {"flag", true}, {"list", QJsonArray()},
                                   {"map", QJsonObject()}, {oddName, "example"}, {"mode", "a\"b"}};
        QCOMPARE(written, expected);
        QCOMPARE(MCPTool({"t", {}, jsonObject(R"({"properties": {"a": {}}})")}).exampleArgumentsJSON(), "{}");
    }

    void parameterSummaryShowsTenParametersAndFourValues()
    {
        QJsonObject properties;
        for (const QString name : {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k"})
            properties.insert(name, QJsonObject{{"type", "string"}});
        properties.insert("mode", QJsonObject{{"enum", QJsonArray{"1", "2", "3", "4", "5", "6"}}});
        const MCPTool wide{"t", {}, QJsonObject{{"properties", properties}, {"required", QJsonArray{"mode"}}}};
        QCOMPARE(MCPToolListing::parameterSummary(wide),
                 "(mode: \"1\"|\"2\"|\"3\"|\"4\"|… (required), a: string, b: string, c: string, d: string, e: string, "
                 "f: string, g: string, h: string, i: string, +2 more optional)");
        QCOMPARE(MCPToolListing::parameterSummary(MCPTool{"t", {}, {}}), "()");
        QCOMPARE(MCPToolListing::parameterSummary(MCPTool{"t", {}, jsonObject(R"({"properties": {"m": {"enum": [1, 2]}}})")}),
                 "(m: \"1\"|\"2\")");
    }

    void descriptionsAreCutAndCleaned()
    {
        const QString longText(300, QChar(0xE9));
        const QJsonObject schema{{"properties", QJsonObject{{"p", QJsonObject{{"description", longText}}},
                                                            {"q", QJsonObject{{"description", "   "}}},
                                                            {"r", QJsonObject{{"description", ""}}}}}};
        const MCPTool tool{"t", "   ", schema};
        QCOMPARE(tool.detailedSpec(), "Parameters for t:\n  p (any) — " + QString(140, QChar(0xE9)) + "…\n  q (any) —    \n  r (any)");

        const QList<MCPTool> tools{tool, {"long", longText, {}}, {"wr\x07ong\x1b[2J", " line\none\r\nand\ttab\x7f\vend ", {}}};
        const QString section = sectionOf(service("s"), tools, 100000);
        QCOMPARE(section, "S (server=\"s\"):\n"
                          "  - t(p: any, q: any, r: any): No description provided.\n"
                          "  - long(): " + QString(220, QChar(0xE9)) + "…\n"
                          "  - wrong[2J(): line one and tab end");
    }

    void sectionTakesWhatFitsAndNamesTheRest()
    {
        const QList<MCPTool> tools{{"big", QString(100, 'x'), {}}, {"small", "s", {}}, {"second", QString(100, 'x'), {}}};
        QCOMPARE(sectionOf(service("s"), tools, 30),
                 "S (server=\"s\"):\n  - small(): s\n"
                 "  - Also available on this service (same call syntax, descriptions omitted for length): big, second");
        // A negative share lists every tool by name only.
        QVERIFY(sectionOf(service("s"), tools, -5).endsWith("length): big, small, second"));
    }

    void shortServicesAreListedWholeAndLongOnesShareTheRest()
    {
        const QList<MCPServerDefinition> servers{service("long"), service("short")};
        const QHash<QString, QList<MCPTool>> tools{{"long", toolsOfLineLength("l", 90, 100)},
                                                   {"short", toolsOfLineLength("s", 20, 100)}};
        const MCPServiceListing longListing(servers[0], tools["long"]);
        const MCPServiceListing shortListing(servers[1], tools["short"]);
        const QStringList sections = MCPToolListing::fairlyBudgetedSections({&longListing, &shortListing});
        QCOMPARE(sections.size(), 2);
        // The short section (2043 characters) fits its share of 3000 and is listed whole; the long one gets the
        // 3957 left, which hold 39 of its 100-character lines.
        QCOMPARE(sections[1], sectionOf(servers[1], tools["short"], 100000));
        QCOMPARE(sections[1].size(), 2043);
        QCOMPARE(sections[0], sectionOf(servers[0], tools["long"], 3957));
        QVERIFY(sections[0].contains("  - l038(): "));
        QVERIFY(sections[0].contains("descriptions omitted for length): l039, l040, "));
        QVERIFY(sections[0].endsWith(", l089"));
    }

    void instructionBlockTeachesTheConnectedServices()
    {
        MCPConnectionStore store;
        store.setConnection("linear", {MCPConnectionStore::ConnectionState::connected(), {}, nullptr});
        QVERIFY(!store.agentInstructionBlock()); // connected without tools

        const MCPTool ping{"ping", "Checks.", {}};
        const MCPTool create{"create_issue", "Files an issue.",
                             jsonObject(R"({"properties": {"title": {"type": "string"}}, "required": ["title"]})")};
        store.setConnection("github", {MCPConnectionStore::ConnectionState::connected(), {ping, create}, nullptr});
        store.setConnection("notion", {MCPConnectionStore::ConnectionState::failed("no"), {ping}, nullptr});
        const QString block = *store.agentInstructionBlock();
        QVERIFY(block.startsWith("You can act on the user's connected services through tools. The connected services "
                                 "are exactly: GitHub. No other outside service is connected."));
        QVERIFY(block.contains("\"just to check.\"\n\nFor example, this is a complete, correctly-formed call of "
                               "create_issue on GitHub:\n\n```ovri:mcp server=\"github\" tool=\"create_issue\"\n"
                               "{\"title\":\"example\"}\n```\n\nConnected services and their tools (parameters in "
                               "parentheses; values shown in quotes are the only accepted values):\n"));
        QCOMPARE(listingOf(block), "GitHub (server=\"github\"):\n  - ping(): Checks.\n"
                                   "  - create_issue(title: string (required)): Files an issue.");
    }

    // The block is kept between changes and only the changed service's listing is built again: after each
    // change it reads exactly as a block built from nothing.
    void aBlockBuiltAgainReadsAsOneBuiltAfresh()
    {
        using State = MCPConnectionStore::ConnectionState;
        MCPConnectionStore store;
        const auto connect = [&](const QString &id, const QList<MCPTool> &tools) {
            store.setConnection(id, {State::connected(), tools, nullptr});
        };
        const auto matchesAFreshBlock = [&] {
            MCPConnectionStore fresh;
            for (auto entry = store.connections().cbegin(); entry != store.connections().cend(); ++entry)
                fresh.setConnection(entry.key(), entry.value());
            return store.agentInstructionBlock() == fresh.agentInstructionBlock();
        };
        connect("github", toolsOfLineLength("g", 90, 100));
        connect("linear", toolsOfLineLength("l", 20, 100));
        connect("notion", toolsOfLineLength("n", 40, 80));
        QVERIFY(store.agentInstructionBlock());
        QVERIFY(matchesAFreshBlock());

        connect("linear", toolsOfLineLength("m", 60, 90)); // now longer: every share changes
        QVERIFY(matchesAFreshBlock());
        store.setConnection("github", {State::failed("down"), {}, nullptr});
        QVERIFY(matchesAFreshBlock());
        connect("github", toolsOfLineLength("g", 5, 50));
        QVERIFY(matchesAFreshBlock());
        QVERIFY(store.agentInstructionBlock()->contains("  - g004(): "));
    }

    void listingIsHeldToItsBudget()
    {
        MCPConnectionStore store;
        for (const MCPServerDefinition &server : MCPCatalog::available())
            store.setConnection(server.id, {MCPConnectionStore::ConnectionState::connected(),
                                            toolsOfLineLength(server.id + "_tool_", 200, 120), nullptr});
        const QString listing = listingOf(*store.agentInstructionBlock());
        QCOMPARE(Graphemes::count(listing), 6000);
        QVERIFY(listing.endsWith(
            "\n…(tool list truncated for length — ask what else is available if you need a tool not listed here)"));
    }
};
OVRI_TEST(MCPToolListingTest);

#include "tst_mcptoollisting.moc"

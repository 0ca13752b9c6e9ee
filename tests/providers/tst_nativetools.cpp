#include "mcp/MCPConnectionStore.h"
#include "providers/NativeToolConfig.h"
#include "providers/ReasoningDeltaBridge.h"
#include "providers/ToolCallAccumulator.h"
#include "support/TestMain.h"

#include <QJsonArray>
#include <QTest>

namespace {
QJsonObject delta(qint64 index, const QJsonObject &function)
{
    return {{"tool_calls", QJsonArray{QJsonObject{{"index", index}, {"function", function}}}}};
}

void connectService(MCPConnectionStore &store, const QString &server, QList<MCPTool> tools)
{
    store.setConnection(server, {MCPConnectionStore::ConnectionState::connected(), tools, nullptr});
}
} // namespace

class NativeToolsTest : public QObject {
    Q_OBJECT
private slots:
    void namespacedNames_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("name");
        QTest::newRow("dot") << "github" << "create.issue" << "github__create_issue";
        QTest::newRow("dash kept") << "my-server" << "list_items" << "my-server__list_items";
        QTest::newRow("one underscore per character") << "café" << "👨‍👩‍👧 e\u0301" << "caf______";
        QTest::newRow("cut to 64") << QString(70, 'a') << "x" << QString(64, 'a');
    }

    void namespacedNames()
    {
        QFETCH(QString, server);
        QFETCH(QString, tool);
        QFETCH(QString, name);
        QCOMPARE(namespacedToolName(server, tool), name);
    }

    void mcpToolsBecomeNativeDefinitions()
    {
        MCPConnectionStore store;
        QVERIFY(!mcpNativeToolConfig(store)); // nothing connected: nothing offered
        connectService(store, "linear", {{"create.issue", QString("Files an issue"), QJsonObject{{"type", "object"}, {"required", QJsonArray{"title"}}}},
                                  {"create_issue", std::nullopt, {}}}); // same native name: the first keeps it
        connectService(store, "github", {{"search", QString(3000, 'd'), {}}});
        store.setConnection("stripe", {MCPConnectionStore::ConnectionState::failed("no"), {{"pay", std::nullopt, {}}}, nullptr});

        const auto config = mcpNativeToolConfig(store);
        QVERIFY(config);
        // Catalogue order: github comes before linear.
        QCOMPARE(config->tools.size(), 2);
        const QJsonObject github = config->tools[0].toObject();
        QCOMPARE(github.value("type"), QJsonValue("function"));
        QCOMPARE(github.value("function").toObject().value("name"), QJsonValue("github__search"));
        QCOMPARE(github.value("function").toObject().value("description").toString().size(), 1024);
        QCOMPARE(github.value("function").toObject().value("parameters").toObject(),
                 (QJsonObject{{"type", "object"}, {"properties", QJsonObject()}}));
        const QJsonObject linear = config->tools[1].toObject().value("function").toObject();
        QCOMPARE(linear.value("name"), QJsonValue("linear__create_issue"));
        QCOMPARE(linear.value("description"), QJsonValue("Files an issue"));
        QCOMPARE(linear.value("parameters").toObject(), (QJsonObject{{"type", "object"}, {"required", QJsonArray{"title"}}}));
        QCOMPARE(config->nameMap.size(), 2);
        QCOMPARE(config->nameMap.value("linear__create_issue"), (NativeToolTarget{"linear", "create.issue"}));

        MCPConnectionStore toolless;
        connectService(toolless, "github", {});
        QVERIFY(!mcpNativeToolConfig(toolless));
    }

    void streamedCallsBecomeBlocksInIndexOrder()
    {
        ToolCallAccumulator calls;
        calls.ingest(delta(1, {{"name", "computer_open_url"}, {"arguments", "{\"url\":"}}));
        calls.ingest(delta(0, {{"name", "web_"}}));
        calls.ingest(delta(0, {{"name", "search"}, {"arguments", "{\"query\""}}));
        calls.ingest(delta(0, {{"arguments", ":\"x\"}"}}));
        calls.ingest(delta(1, {{"arguments", "\"https://a.example\"}"}}));
        calls.ingest(delta(2, {{"name", "github__create_issue"}, {"arguments", "  \n "}}));
        calls.ingest(delta(3, {{"name", "linear__x"}}));
        calls.ingest({{"content", "no calls here"}});
        calls.ingest({{"tool_calls", QJsonArray{QJsonObject{{"index", 4}}, 5}}}); // not all objects: ignored

        const QHash<QString, NativeToolTarget> nameMap{{"github__create_issue", {"github", "create_issue"}}};
        QCOMPARE(calls.fencedBlocks(nameMap).value_or("none"),
                 QString("\n\n```ovri:search\n{\"query\":\"x\"}\n```"
                         "\n\n```ovri:computer tool=\"open_url\"\n{\"url\":\"https://a.example\"}\n```"
                         "\n\n```ovri:mcp server=\"github\" tool=\"create_issue\"\n{}\n```"
                         "\n\n```ovri:mcp server=\"linear\" tool=\"x\"\n{}\n```"));
    }

    void callsThatMakeNoBlock()
    {
        ToolCallAccumulator calls;
        calls.ingest(delta(0, {{"name", "read_file"}, {"arguments", "{}"}}));
        calls.ingest(delta(1, {{"name", "__tool"}}));
        calls.ingest(delta(2, {{"name", "server__"}}));
        calls.ingest({{"tool_calls", QJsonArray{QJsonObject{{"index", 3}}}}}); // no function: an empty call
        QVERIFY(!calls.fencedBlocks({}));
    }

    void completeCallsKeepTheirOrder()
    {
        ToolCallAccumulator calls;
        calls.ingestComplete({QJsonObject{{"function", QJsonObject{{"name", "web_search"}, {"arguments", "{\"query\":\"a\"}"}}}},
                              QJsonObject{{"type", "function"}},
                              QJsonObject{{"function", QJsonObject{{"name", "computer_quit_app"}, {"arguments", 3}}}}});
        QCOMPARE(calls.fencedBlocks({}).value_or("none"),
                 QString("\n\n```ovri:search\n{\"query\":\"a\"}\n```\n\n```ovri:computer tool=\"quit_app\"\n{}\n```"));
    }

    void reasoningIsWrappedInThinkTags()
    {
        ReasoningDeltaBridge bridge;
        QCOMPARE(bridge.text(QString("First"), std::nullopt), std::optional<QString>("<think>First"));
        QCOMPARE(bridge.text(QString(" second"), QString()), std::optional<QString>(" second"));
        QVERIFY(bridge.isOpen());
        QCOMPARE(bridge.text(std::nullopt, QString("Answer")), std::optional<QString>("</think>Answer"));
        QVERIFY(!bridge.isOpen());
        QCOMPARE(bridge.text(QString(), std::nullopt), std::nullopt);
        QCOMPARE(bridge.text(QString("more"), QString("text")), std::optional<QString>("<think>more</think>text"));
        QCOMPARE(bridge.text(std::nullopt, QString("plain")), std::optional<QString>("plain"));
    }
};
OVRI_TEST(NativeToolsTest);

#include "tst_nativetools.moc"

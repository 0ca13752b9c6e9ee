/*
 * Sets up scripted upstreams behind a chat fixture, runs a Node script against the fixture's
 * server and compares the JSON it prints with what the upstreams were told to send. The scripted
 * answers have to be in place before the process starts, because from then on the test just waits.
 * A job object passed as an argument carries the address, a good and a bad key and the model
 * names; the result is read from standard output after the process has ended.
 */
#include "providers/StreamClientHarness.h"
#include "server/ChatFixture.h"
#include "support/PeerRequirement.h"
#include "support/TavoServiceOnLoopback.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

// The official OpenAI npm client lists the models and chats through the server, relayed from scripted
// upstreams of each request format, the Tavo service and a local runner.
class OpenAIPeerTest : public QObject {
    Q_OBJECT
private slots:
    void officialClientUsesEveryKindOfModel()
    {
        const QFileInfo script(OVRI_SERVER_PEER_SCRIPT);
        if (!QFileInfo::exists(script.dir().filePath("node_modules/openai")))
            SKIP_OR_FAIL_WITHOUT_PEER("tests/peers has no node_modules: run scripts/setup");

        ChatFixture fixture;
        fixture.requiredKey = "ovri-local-peer";
        const StreamFixture openAI = StreamFixture::load("openai-text");
        const StreamFixture anthropic = StreamFixture::load("anthropic-text");
        const StreamFixture gemini = StreamFixture::load("gemini-text");
        fixture.addProvider(APIRequestFormat::openAICompatible, {"gpt-up", "hidden-up"});
        fixture.addProvider(APIRequestFormat::anthropicMessages, {"claude-up"});
        fixture.addProvider(APIRequestFormat::googleGemini, {"gemini-up", "gpt-up"});
        // The model list expected below has no hidden-up, and it names gpt-up once although two
        // providers offer it. The gpt-up replies match the OpenAI stream, so the provider added
        // first answers.
        fixture.preferences.hideModel("hidden-up");
        fixture.upstream.script("POST", "/v1/chat/completions", {ScriptedResponse::eventStream(openAI.body, 7)});
        fixture.upstream.script("POST", "/v1/messages", {ScriptedResponse::eventStream(anthropic.body, 7)});
        fixture.upstream.script("POST", "/v1/models/gemini-up:streamGenerateContent",
                                {ScriptedResponse::eventStream(gemini.body, 7)});

        ScriptedHttpServer tavo;
        TavoServiceOnLoopback onLoopback(tavo.url("/v1"));
        fixture.environment.credentials().write("tavodevs-api-key", "tavo-key");
        // Of these two, agnes is listed and diffusion-gemma, whose type is image, is not.
        tavo.script("GET", "/v1/models", {ScriptedResponse::json(200, R"({"data":[{"id":"agnes"},{"id":"diffusion-gemma","type":"image"}]})")});
        tavo.script("POST", "/v1/chat/completions", {ScriptedResponse::json(401, R"({"error":{"message":"key revoked"}})")});

        ScriptedHttpServer ollama;
        installScriptedOllama(fixture, ollama, "tiny:latest");
        // One emoji cut in two: the woman comes first, the joiner and the laptop second. Both
        // replies must hold the joined character.
        ollama.script("POST", "/v1/chat/completions",
                      {ScriptedResponse::eventStream(openAIDeltas({QString::fromUtf8("👩"), QString::fromUtf8("\u200d💻")}), 3)});

        const QStringList chatModels{"gpt-up", "claude-up", "gemini-up", "ollama:tiny:latest", "agnes"};
        const QJsonObject job{{"baseURL", QString("http://127.0.0.1:%1/v1").arg(fixture.port())},
                              {"apiKey", *fixture.requiredKey},
                              {"badKey", "ovri-local-old"},
                              {"models", QJsonArray::fromStringList(chatModels)}};
        QProcess node;
        // The script's error output goes to the test's own, which leaves standard output as plain
        // JSON for the parser.
        node.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QSignalSpy finished(&node, &QProcess::finished);
        node.start(OVRI_NODE_PROGRAM, {script.filePath(), QJsonDocument(job).toJson(QJsonDocument::Compact)});
        // Waiting on the signal keeps this thread's event loop running, so objects living in it
        // can go on answering the script. A blocking wait would stop them.
        QVERIFY(finished.wait(120000));
        QCOMPARE(node.exitCode(), 0);
        const QJsonObject result = QJsonDocument::fromJson(node.readAllStandardOutput()).object();

        // The order is the server's, not the job's: agnes is last in the job and first here.
        QCOMPARE(result.value("models").toArray().toVariantList(),
                 QVariantList({"agnes", "gpt-up", "claude-up", "gemini-up", "ollama:tiny:latest"}));
        const QJsonObject chats = result.value("chats").toObject();
        // Gives the streamed text, then the whole one. A missing entry reads as empty text, so a
        // failed chat shows up as a mismatch.
        const auto replies = [&](const QString &model) {
            const QJsonObject chat = chats.value(model).toObject();
            return QStringList{chat.value("streamed").toObject().value("text").toString(),
                               chat.value("whole").toObject().value("text").toString()};
        };
        QCOMPARE(replies("gpt-up"), QStringList({openAI.display, openAI.display}));
        QCOMPARE(replies("claude-up"), QStringList({anthropic.display, anthropic.display}));
        QCOMPARE(replies("gemini-up"), QStringList({gemini.display, gemini.display}));
        QCOMPARE(replies("ollama:tiny:latest"), QStringList({QString::fromUtf8("👩‍💻"), QString::fromUtf8("👩‍💻")}));

        const QJsonObject tavoChat = chats.value("agnes").toObject();
        QVERIFY(tavoChat.value("streamed").toObject().value("error").toString().contains("API error (401): key revoked"));
        // The upstream's 401 reaches the client as 502, which keeps it apart from the 401 for a
        // wrong key of its own.
        QCOMPARE(tavoChat.value("whole").toObject().value("status").toInt(), 502);
        QCOMPARE(result.value("malformed").toObject().value("status").toInt(), 400);
        QCOMPARE(result.value("wrongKey").toObject().value("status").toInt(), 401);
    }
};
OVRI_TEST(OpenAIPeerTest);

#include "tst_openaipeer.moc"

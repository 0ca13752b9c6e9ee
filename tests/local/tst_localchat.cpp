#include "LocalFixture.h"

#include "chat/SendFixture.h"
#include "support/ScriptedHttpServer.h"
#include "support/TaskRunner.h"
#include "support/TestMain.h"

#include <QTest>

class LocalChatTest : public QObject {
    Q_OBJECT

private slots:
    void aChatWithALlamaCppModelStartsItsServerAndStreamsTheReply()
    {
        LocalFixture local; // runners on private ports, found only in its folder
        local.install(LocalBackend::llamaCpp);
        LocalAIManager &manager = LocalAIManager::shared();
        manager.detectInstalledBackends();
        manager.addUserModel(LocalBackend::llamaCpp, "/models/phi.gguf", true);
        const QString id = QStringLiteral("llamacpp:/models/phi.gguf");

        SendFixture f;
        f.chat->selectModel(id);
        f.send("Hi");
        const QList<ChatMessage> messages = f.chat->messages();
        QCOMPARE(messages.size(), 2);
        QCOMPARE(messages[1].content, "Hello from /models/phi.gguf");
        QCOMPARE(messages[1].wasColdLoad, true);
        QCOMPARE(manager.activeSpawned()->modelId, id);

        // The next message goes to the server that runs.
        f.send("Again");
        QCOMPARE(f.chat->messages().last().content, "Hello from /models/phi.gguf");
        QCOMPARE(f.chat->messages().last().wasColdLoad, false);
        QCOMPARE(local.starts().size(), 1);

        manager.removeUserModel(id); // stops its server
        QCOMPARE(manager.activeSpawned(), std::nullopt);
    }

    // An Ollama model chosen earlier that Ollama cannot serve now: the send says what is missing, and a
    // send that cannot start leaves no chat behind, also after a relaunch.
    void aChosenOllamaModelThatIsMissingSaysWhyAndLeavesNoChat()
    {
        LocalFixture local; // no runner installed
        LocalAIManager &manager = LocalAIManager::shared();
        manager.detectInstalledBackends();
        TaskRunner::run(manager.refreshOllamaModels(false));

        // A user of local models only: no Tavo key, nothing listed there.
        SendFixture f;
        f.chat->selectModel("ollama:llama3.2:3b");
        f.keys.remove("tavodevs-api-key");
        f.scriptTavoModels("[]");
        f.start();
        f.fetch();

        const auto sendFails = [&](const QString &reason) {
            const qsizetype before = f.chat->messages().size();
            f.chat->setInputText("Hi");
            f.chat->startSend();
            QCOMPARE(f.chat->messages().size(), before + 1);
            QVERIFY(f.chat->messages().last().isError);
            QCOMPARE(f.chat->messages().last().content, reason);
            QCOMPARE(f.chat->inputText(), "Hi"); // kept for the next try
            QVERIFY(f.chat->conversations().isEmpty());
        };
        sendFails("Ollama isn't installed on this computer. Install it (" + installCommand(LocalBackend::ollama)
                  + ") — see Settings → Ollama.");
        f.chat->waitForPendingWrites();
        f.start();
        QVERIFY(f.chat->conversations().isEmpty());

        local.install(LocalBackend::ollama); // installed, and nothing answers on its port
        manager.detectInstalledBackends();
        TaskRunner::run(manager.refreshOllamaModels(false));
        sendFails("Ollama isn't running. Start it in Settings → Ollama, then send again.");

        ScriptedHttpServer ollama; // answering, without the model
        local.set("OVRI_OLLAMA_PORT", QByteArray::number(ollama.url().port()));
        ollama.script("GET", "/api/tags", {ScriptedResponse::json(200, R"({"models":[{"name":"qwen3:8b"}]})")});
        TaskRunner::run(manager.refreshOllamaModels(false));
        sendFails("llama3.2:3b isn't among Ollama's models any more. Download it again in Models, or pick another model.");

        // Once it has the model the send goes through, and the chat is kept from then on.
        ollama.script("GET", "/api/tags", {ScriptedResponse::json(200, R"({"models":[{"name":"llama3.2:3b"}]})")});
        ollama.script("POST", "/v1/chat/completions",
                      {ScriptedResponse::eventStream(SendFixture::events({"Hello"}) + "data: [DONE]\n\n")});
        TaskRunner::run(manager.refreshOllamaModels(false));
        f.chat->selectModel("ollama:llama3.2:3b");
        f.send("Hi");
        QCOMPARE(f.chat->messages().last().content, "Hello");
        QCOMPARE(f.chat->conversations().size(), 1);
        QCOMPARE(f.chat->conversations().first().title, "Hi");
        ollama.script("GET", "/api/tags", {ScriptedResponse::json(200, R"({"models":[]})")});
        TaskRunner::run(manager.refreshOllamaModels(false)); // the shared manager forgets the stand-in's models
    }
};

OVRI_TEST(LocalChatTest);
#include "tst_localchat.moc"

#include "LocalFixture.h"

#include "chat/SendFixture.h"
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
};

OVRI_TEST(LocalChatTest);
#include "tst_localchat.moc"

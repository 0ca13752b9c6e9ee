/*
 * Checks what the view model does at its start with a stored key and a stored model choice. The
 * tests put keys, defaults and a scripted model list into the fixture before start(), because that
 * is when they are read. Without a usable key no model list is requested and the choice is left
 * alone. With one, the fetched list decides whether the choice stays, and a failed fetch leaves it
 * as it was.
 */
#include "support/TestMain.h"

#include "ChatModelFixture.h"

class ChatStartupTest : public QObject {
    Q_OBJECT
private slots:
    void firstStartWithoutKeyFetchesNothing()
    {
        ChatModelFixture f;
        f.scriptTavoModels(R"([{"id":"gpt-5.5"}])");
        ChatViewModel &chat = f.start();
        QVERIFY(chat.selectedModel().isEmpty());
        QVERIFY(!chat.isLoadingModels());
        QCOMPARE(chat.contextLimitTokens(), std::nullopt);
        QCOMPARE(f.defaults->value("custom_instructions"), QJsonValue(QString()));
        // A request would go out in the background, so its absence means something only after the
        // event loop has run for a while.
        QTest::qWait(100);
        QVERIFY(f.tavo.requests().isEmpty());
        QVERIFY(chat.availableModels().isEmpty());
    }

    void emptyStoredKeyCountsAsNone()
    {
        ChatModelFixture f;
        f.keys.write("tavodevs-api-key", QString());
        f.defaults->setValue("selected_model_id", QStringLiteral("retired-model"));
        f.scriptTavoModels(R"([{"id":"gpt-5.5"}])");
        ChatViewModel &chat = f.start();
        QTest::qWait(100);
        QVERIFY(f.tavo.requests().isEmpty());
        QCOMPARE(chat.selectedModel(), QStringLiteral("retired-model")); // stays until the lists are fetched
    }

    void storedKeyStartsAFetchThatReconciles()
    {
        ChatModelFixture f;
        f.keys.write("tavodevs-api-key", QStringLiteral("tavo-key"));
        f.defaults->setValue("selected_model_id", QStringLiteral("retired-model"));
        f.defaults->setValue("custom_instructions", QStringLiteral("Answer briefly."));
        f.scriptTavoModels(R"([{"id":"opus-4.8"},{"id":"gpt-5.5"}])");
        ChatViewModel &chat = f.start();
        QCOMPARE(chat.customInstructions(), QStringLiteral("Answer briefly."));
        // retired-model is not in the fetched list and gives way to gpt-5.5, although opus-4.8
        // comes first there: the replacement is not simply the first entry. The new choice is
        // written back to the defaults too.
        QTRY_COMPARE(chat.selectedModel(), QStringLiteral("gpt-5.5"));
        QTRY_VERIFY(!chat.isLoadingModels());
        // The list is read for the chat models and again for the image models; it is public.
        QCOMPARE(f.tavo.requests().size(), 2);
        for (const RecordedRequest &request : f.tavo.requests())
            QVERIFY(!request.headers.contains("authorization"));
        QCOMPARE(f.defaults->value("selected_model_id").toString(), QStringLiteral("gpt-5.5"));
        QCOMPARE(chat.contextLimitTokens(), std::optional<int>(128000));
    }

    void storedChoiceGetsItsContextWindowAtStart()
    {
        ChatModelFixture f;
        f.defaults->setValue("selected_model_id", QStringLiteral("claude-sonnet-4-5"));
        ChatViewModel &chat = f.start();
        // No key is stored here, so the context window has to be found without the fetched model
        // list.
        QTRY_COMPARE(chat.contextLimitTokens(), std::optional<int>(200000));
    }

    void storedKeyAndFailingServiceKeepTheChoice()
    {
        ChatModelFixture f;
        f.keys.write("tavodevs-api-key", QStringLiteral("tavo-key"));
        f.defaults->setValue("selected_model_id", QStringLiteral("opus-4.8"));
        f.scriptTavoModels("[]", 404);
        ChatViewModel &chat = f.start();
        QTRY_COMPARE(chat.modelsLoadError(), QStringLiteral("Could not load models from the Tavo API."));
        QTRY_VERIFY(!chat.isLoadingModels());
        QCOMPARE(chat.selectedModel(), QStringLiteral("opus-4.8"));
        QCOMPARE(f.defaults->value("selected_model_id").toString(), QStringLiteral("opus-4.8"));
    }
};
OVRI_TEST(ChatStartupTest);

#include "tst_chatstartup.moc"

/*
 * Checks how ChatViewModel joins the Tavo service's models with those of custom connections, and
 * how the selected model follows changes to that list. ChatModelFixture supplies a scripted
 * service, the preferences and a key store. Tests that need a list script the reply before start
 * and fetch, and save connections before fetching. Afterwards they hide, toggle, select or remove
 * something and read both the view model and the stored selection, because the two can differ.
 */
#include "support/CapturedStandardOutput.h"
#include "support/TestMain.h"

#include "ChatModelFixture.h"

namespace {

// Reduces a list to its ids in their given order, so the comparisons below check order as well as
// content.
QStringList ids(const QList<APIModel> &models)
{
    QStringList list;
    for (const APIModel &model : models)
        list << model.id;
    return list;
}

APIModel model(const QString &id, std::optional<QString> name = std::nullopt)
{
    return APIModel{id, std::move(name), std::nullopt, std::nullopt};
}

// The Tavo service lists three known chat models (one typed "Text"), an image model, a model the
// application does not know, and the connections below share one id with it.
const QByteArray tavoList = R"([
    {"id":"sonnet-5","name":"Claude Sonnet 5"}, {"id":"gpt-5.5","type":"Text"},
    {"id":"diffusion-gemma","type":"image"}, {"id":"gpt-4o"}, {"id":"kimi-k2.6"}])";

} // namespace

class ModelListsTest : public QObject {
    Q_OBJECT

    // Connections of all three request formats; the OpenAI-style one also lists a Tavo model id.
    struct Connections {
        CustomProviderConfig openAI, anthropic, gemini;
    };
    static Connections addConnections(ChatModelFixture &f)
    {
        // The blanks around kimi-k2.6 are deliberate: the id has to be trimmed before it can match
        // the Tavo model of the same name.
        Connections c{
            customProviderConnection(ProviderBrand::openRouter, APIRequestFormat::openAICompatible,
                                     {"or-model", " kimi-k2.6 "}),
            customProviderConnection(ProviderBrand::anthropic, APIRequestFormat::anthropicMessages, {"claude-x"}),
            customProviderConnection(ProviderBrand::google, APIRequestFormat::googleGemini, {"gemini-2.5-flash"}),
        };
        // The order of saving matters, since the expected lists name the connections' models in
        // this order.
        f.chat->saveCustomProvider(c.openAI, "k1");
        f.chat->saveCustomProvider(c.anthropic, "k2");
        f.chat->saveCustomProvider(c.gemini, "k3");
        // The configurations are returned because their ids are needed later to toggle or remove a
        // connection and to look up its key.
        return c;
    }

private slots:
    void composedListsJoinFilterAndDeduplicate()
    {
        ChatModelFixture f;
        f.scriptTavoModels(tavoList);
        f.start();
        const Connections c = addConnections(f);
        f.fetch();
        ChatViewModel &chat = *f.chat;

        // Four of the five served models remain, as gpt-4o is the unknown one, and they come in
        // order of id instead of the order served.
        QCOMPARE(ids(chat.availableModels()), (QStringList{"diffusion-gemma", "gpt-5.5", "kimi-k2.6", "sonnet-5"}));
        // Tavo text models first (the image model left out), then the connections' models; the shared id
        // stays in the Tavo entry's place.
        const QStringList all = {"gpt-5.5", "kimi-k2.6", "sonnet-5", "or-model", "claude-x", "gemini-2.5-flash"};
        QCOMPARE(ids(chat.allChatCapableModels()), all);
        QCOMPARE(ids(chat.chatModels()), all);
        // The shared kimi-k2.6 is missing here because it belongs to the connection, even though
        // its entry stands among the Tavo models in the joined list.
        QCOMPARE(ids(chat.tavoOnlyChatModels()), (QStringList{"gpt-5.5", "sonnet-5"}));
        QCOMPARE(ids(chat.imageModels()), QStringList{"diffusion-gemma"}); // the Tavo image model, only there

        QCOMPARE(chat.providerKey("kimi-k2.6"), ModelProviderKey::custom(c.openAI.id));
        QCOMPARE(chat.providerKey("claude-x"), ModelProviderKey::custom(c.anthropic.id));
        QCOMPARE(chat.providerKey("sonnet-5"), ModelProviderKey::tavo());

        chat.hideModel("claude-x");
        QCOMPARE(ids(chat.chatModels()), (QStringList{"gpt-5.5", "kimi-k2.6", "sonnet-5", "or-model", "gemini-2.5-flash"}));
        chat.restoreModel("claude-x");

        // Turning off the connection takes the shared id with it (the connection owns it) ...
        chat.toggleProvider(ModelProviderKey::custom(c.openAI.id));
        QCOMPARE(ids(chat.chatModels()), (QStringList{"gpt-5.5", "sonnet-5", "claude-x", "gemini-2.5-flash"}));
        // Switching a provider off narrows chatModels, while the full list stays as it was.
        QCOMPARE(ids(chat.allChatCapableModels()), all);
        chat.toggleProvider(ModelProviderKey::custom(c.openAI.id));
        // ... turning off the Tavo service does not.
        chat.toggleProvider(ModelProviderKey::tavo());
        // The shared id still comes before or-model: filtering works on the joined list and does
        // not move entries.
        QCOMPARE(ids(chat.chatModels()), (QStringList{"kimi-k2.6", "or-model", "claude-x", "gemini-2.5-flash"}));
        // Only the Tavo service is left in the stored set, because the connection was switched off
        // and on again above.
        QCOMPARE(f.preferences->disabledProviderIDs(), QSet<QString>{"tavo"});
    }

    void deduplicationKeepsTheFirstUnlessALaterOneBringsAName()
    {
        // Traced through: the first "a" has no name and takes "A" from the later one but keeps its
        // place. "b" already has a name, so "Other" is ignored. The first "c" has a present but
        // empty name, and the nameless one after it changes nothing.
        const QList<APIModel> given = {model("a"), model("b", QStringLiteral("B")), model("a", QStringLiteral("A")),
                                       model("b", QStringLiteral("Other")), model("c", QString()), model("c")};
        QCOMPARE(ChatViewModel::deduplicated(given),
                 (QList<APIModel>{model("a", QStringLiteral("A")), model("b", QStringLiteral("B")), model("c", QString())}));
    }

    void selectionIsStoredAndReconciled()
    {
        ChatModelFixture f;
        // The choice must be stored before start, which is when the view model reads it.
        f.defaults->setValue("selected_model_id", QStringLiteral("retired-model"));
        f.scriptTavoModels(tavoList);
        ChatViewModel &chat = f.start();
        QCOMPARE(chat.selectedModel(), QStringLiteral("retired-model")); // not checked at start-up
        f.fetch();
        // The retired id is not in the fetched list, so the first chat model takes its place, and
        // the replacement is stored as well.
        QCOMPARE(chat.selectedModel(), QStringLiteral("gpt-5.5"));
        QCOMPARE(f.defaults->value("selected_model_id").toString(), QStringLiteral("gpt-5.5"));
        QCOMPARE(chat.contextLimitTokens(), std::optional<int>(128000)); // followed the reconciliation

        chat.selectModel("sonnet-5");
        QCOMPARE(f.defaults->value("selected_model_id").toString(), QStringLiteral("sonnet-5"));
        QCOMPARE(chat.contextLimitTokens(), std::nullopt); // no known window for this name

        chat.hideModel("sonnet-5");
        // Hiding the selected model has the same effect as its retirement: the first model still
        // shown is chosen.
        QCOMPARE(chat.selectedModel(), QStringLiteral("gpt-5.5"));
        QCOMPARE(f.defaults->value("selected_model_id").toString(), QStringLiteral("gpt-5.5"));

        chat.hideModel("gpt-5.5");
        chat.hideModel("kimi-k2.6");
        // With the last of the three chat models hidden, nothing can be selected. The empty
        // selection is not stored, so the settings still name kimi-k2.6, the choice made after
        // gpt-5.5 was hidden.
        QVERIFY(chat.selectedModel().isEmpty());
        QCOMPARE(f.defaults->value("selected_model_id").toString(), QStringLiteral("kimi-k2.6"));
        QCOMPARE(chat.contextLimitTokens(), std::nullopt);

        chat.restoreModel("kimi-k2.6");
        QCOMPARE(chat.selectedModel(), QStringLiteral("kimi-k2.6"));
    }

    void selectedImageModelGivesWayToAChatModel()
    {
        ChatModelFixture f;
        f.scriptTavoModels(tavoList);
        ChatViewModel &chat = f.start();
        f.fetch();
        chat.selectModel("diffusion-gemma");
        // No list contains this id. Hiding it serves to set off the reconciliation, which looks
        // for the selection among the chat models and does not find an image model there.
        chat.hideModel("unrelated");
        QCOMPARE(chat.selectedModel(), QStringLiteral("gpt-5.5"));
    }

    void removingTheSelectedConnectionReconciles()
    {
        ChatModelFixture f;
        // With no Tavo models the connections' models are the whole list, so or-model is its first
        // entry and the expected replacement.
        f.scriptTavoModels("[]");
        ChatViewModel &chat = f.start();
        const Connections c = addConnections(f);
        f.fetch();
        chat.selectModel("claude-x");
        chat.removeCustomProvider(c.anthropic.id);
        QCOMPARE(chat.selectedModel(), QStringLiteral("or-model"));
        // The key of a removed connection is deleted with it, and the keys of other connections
        // are left alone.
        QVERIFY(!f.keys.items().contains(customProviderKeyAccount(c.anthropic.id)));
        QVERIFY(f.keys.items().contains(customProviderKeyAccount(c.gemini.id)));
    }

    void failedFetchKeepsTheChoiceAndTheReachableModels()
    {
        ChatModelFixture f;
        f.scriptTavoModels(tavoList);
        ChatViewModel &chat = f.start();
        addConnections(f);
        f.fetch();
        chat.selectModel("sonnet-5");

        f.tavo.script("GET", "/v1/models", {ScriptedResponse::json(500, "{}")});
        // The capture has to exist before the fetch that prints the message.
        CapturedStandardOutput output;
        f.fetch();
        QCOMPARE(output.text(), QByteArray("Failed to fetch models: Could not load models from the Tavo API.\n"));
        QCOMPARE(chat.modelsLoadError(), QStringLiteral("Could not load models from the Tavo API."));
        QVERIFY(chat.availableModels().isEmpty());
        // The Tavo list is empty now, yet the choice stays: a failed fetch does not prove that the
        // model is gone.
        QCOMPARE(chat.selectedModel(), QStringLiteral("sonnet-5"));
        QCOMPARE(f.defaults->value("selected_model_id").toString(), QStringLiteral("sonnet-5"));
        // Without a Tavo entry to hold its place, kimi-k2.6 now follows or-model, in the order of
        // its connection.
        QCOMPARE(ids(chat.chatModels()), (QStringList{"or-model", "kimi-k2.6", "claude-x", "gemini-2.5-flash"}));

        chat.hideModel("or-model"); // an unrelated change does not drop the Tavo choice either
        QCOMPARE(chat.selectedModel(), QStringLiteral("sonnet-5"));
        chat.selectModel("gemini-2.5-flash"); // reachable models stay selectable
        QCOMPARE(chat.selectedModel(), QStringLiteral("gemini-2.5-flash"));

        f.scriptTavoModels(tavoList);
        f.fetch();
        // A successful fetch clears the error and brings back the four known models.
        QCOMPARE(chat.modelsLoadError(), std::nullopt);
        QCOMPARE(chat.availableModels().size(), 4);
    }

    void failedFetchKeepsNoOtherChoice()
    {
        ChatModelFixture f;
        f.scriptTavoModels(tavoList);
        ChatViewModel &chat = f.start();
        const Connections c = addConnections(f);
        f.fetch();
        chat.selectModel("claude-x");
        f.tavo.script("GET", "/v1/models", {ScriptedResponse::json(500, "{}")});
        CapturedStandardOutput output;
        f.fetch();
        // The connection did not depend on the failed request, so its model is still in the list
        // and remains selected.
        QCOMPARE(chat.selectedModel(), QStringLiteral("claude-x"));

        // Once its connection is gone the id belongs to no provider that can answer it: the failed fetch
        // is no reason to keep it.
        chat.removeCustomProvider(c.anthropic.id);
        QCOMPARE(chat.selectedModel(), QStringLiteral("or-model"));
        QCOMPARE(f.defaults->value("selected_model_id").toString(), QStringLiteral("or-model"));
    }

    void usedTokensCountUserPerceivedCharacters()
    {
        ChatModelFixture f;
        ChatViewModel &chat = f.start();
        QCOMPARE(chat.estimatedUsedTokens(), 0);
        ChatMessage question;
        question.content = QStringLiteral("12345678"); // 8 characters: 2 tokens
        question.isUser = true;
        chat.appendMessage(question);
        QCOMPARE(chat.estimatedUsedTokens(), 2);
        ChatMessage reply;
        reply.content = QStringLiteral("\U0001F44D\U0001F3FD!"); // a toned emoji is one character: 10 in all
        chat.appendMessage(reply);
        // Question and reply count together: 8 + 2 = 10 characters, at four to a token 2.5, which
        // is reported as 3. In UTF-16 the reply has five units, since the emoji and its skin tone
        // take two each.
        QCOMPARE(chat.estimatedUsedTokens(), 3);
    }

    void nicknamesGoToThePreferences()
    {
        ChatModelFixture f;
        ChatViewModel &chat = f.start();
        // The blanks are trimmed before the nickname reaches the preferences.
        chat.setModelNickname(QStringLiteral(" Quick "), "gpt-5.5");
        QCOMPARE(f.preferences->nickname("gpt-5.5"), QStringLiteral("Quick"));
    }
};
OVRI_TEST(ModelListsTest);

#include "tst_modellists.moc"

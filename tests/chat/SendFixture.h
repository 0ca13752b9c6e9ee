#pragma once

#include "agent/AgentToolRun.h"
#include "core/APIKeyStore.h"
#include "app/ChatModelFixture.h"
#include "chat/MemoryStore.h"
#include "chat/WebSearchStore.h"
#include "support/OpenAIStreamEvents.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <algorithm>

// A chat view model whose Tavo service is a scripted loopback server, with a Tavo key stored and the
// model "gpt-5.5" (sees images) or "hermes" (text only) to choose. Web search is off and memory is empty
// unless a test turns them on; both are put back when the fixture goes.
struct SendFixture : ChatModelFixture {
    static inline const QString tavoKey = QStringLiteral("tavo-secret");
    static inline const QString completionsPath = QStringLiteral("/v1/chat/completions");

    SendFixture(const QString &model = QStringLiteral("gpt-5.5"))
    {
        WebSearchStore::shared().setEnabled(false);
        MemoryStore::shared().clearAll();
        MemoryStore::shared().setEnabled(false);
        scriptTavoModels(R"([{"id":"gpt-5.5","name":"GPT 5.5"},{"id":"hermes","name":"Hermes 4 70B"}])");
        keys.write(QStringLiteral("tavodevs-api-key"), tavoKey);
        start();
        // With a key stored, start-up fetches the lists once the keyring has answered, which on a busy machine
        // may be after anything a test does next. That fetch ends by reconciling the choice of model, so a test
        // choosing an image model before it ended would find the first chat model chosen instead.
        QTRY_VERIFY_WITH_TIMEOUT(modelListRequests() >= 2 && !chat->isLoadingModels(), 20000);
        chat->selectModel(model);
    }

    ~SendFixture()
    {
        // A send still running would outlive the view model.
        if (chat && chat->isGenerating()) {
            chat->stopGeneration();
            QTRY_VERIFY(!chat->isGenerating());
        }
        MemoryStore::shared().clearAll();
        MemoryStore::shared().setEnabled(false);
        WebSearchStore::shared().setEnabled(true);
    }

    // A streamed reply of these text pieces, one event each.
    static QByteArray events(const QStringList &pieces) { return openAIStreamEvents(pieces); }

    void scriptReplies(QList<ScriptedResponse> answers) { tavo.script("POST", completionsPath, std::move(answers)); }
    void scriptReply(const QStringList &pieces)
    {
        scriptReplies({ScriptedResponse::eventStream(events(pieces) + "data: [DONE]\n\n")});
    }

    // Types `text` into the composer, presses send and waits until the reply is done.
    void send(const QString &text)
    {
        chat->setInputText(text);
        chat->startSend();
        QTRY_VERIFY_WITH_TIMEOUT(!chat->isGenerating(), 20000);
    }

    // Each fetch asks the Tavo service for its list twice: once for the chat models, once for the image models.
    qsizetype modelListRequests() const
    {
        return std::count_if(tavo.requests().cbegin(), tavo.requests().cend(),
                             [](const RecordedRequest &request) { return request.path() == u"/v1/models"; });
    }

    QList<RecordedRequest> completionRequests() const
    {
        QList<RecordedRequest> found;
        for (const RecordedRequest &request : tavo.requests())
            if (request.method == "POST" && request.path() == completionsPath)
                found << request;
        return found;
    }

    // The "messages" of a request as (role, text) pairs; image parts are left out of the text.
    static QList<QPair<QString, QString>> turns(const RecordedRequest &request)
    {
        QList<QPair<QString, QString>> list;
        for (const QJsonValue &value : request.json().value("messages").toArray()) {
            const QJsonObject turn = value.toObject();
            QString text = turn.value("content").toString();
            for (const QJsonValue &part : turn.value("content").toArray())
                if (part.toObject().value("type") == "text")
                    text = part.toObject().value("text").toString();
            list.append({turn.value("role").toString(), text});
        }
        return list;
    }

    // A tool executor that answers each reply with the next of `runs` (the last one repeats).
    void scriptTools(QList<std::optional<AgentToolRun>> runs)
    {
        auto remaining = std::make_shared<QList<std::optional<AgentToolRun>>>(std::move(runs));
        auto calls = toolCalls;
        chat->setAgentToolsRunner([remaining, calls](QString reply, CancellationToken) -> QCoro::Task<std::optional<AgentToolRun>> {
            calls->append(reply);
            co_return remaining->size() > 1 ? remaining->takeFirst() : remaining->first();
        });
    }
    std::shared_ptr<QStringList> toolCalls = std::make_shared<QStringList>();
};

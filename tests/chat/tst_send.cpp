/*
 * Drives whole sends of the chat view model against scripted replies and checks the messages left
 * in the chat, the requests sent and the state cleared afterwards. A send adds the user's message
 * and streams a reply. If the tools runner returns a run, its results are added as a message and
 * the model is asked again, until a reply runs nothing, the user stops, an error ends it, a
 * failure comes three times in a row or sixteen rounds are done. Tests describe a chat by the list
 * from kinds(). Settings behind shared() outlive a test, so scope guards restore the connection
 * and the always-allow switch.
 */
#include "SendFixture.h"

#include "agent/ConfirmationGates.h"
#include "app/AlwaysAllowStore.h"
#include "mcp/MCPConnectionStore.h"
#include "providers/NetworkError.h"
#include "providers/CustomProviderStore.h"
#include "support/TestMain.h"
#include "workspace/WorkspaceRunner.h"

#include <QCoroSignal>
#include <QScopeGuard>
#include <QSignalSpy>
#include <cmath>

namespace {

const QString noModelText = QStringLiteral(
    "No chat model selected. Wait for models to load from the Tavo API, then pick one from the menu.");
const QString noTavoKeyText = QStringLiteral("Add your Tavo API key in Settings → Tavo API to start chatting.");
const QString emptyReplyText = QStringLiteral(
    "No response was generated. This can happen with a local model under a large prompt — try disconnecting a "
    "plugin you're not using right now, or try again.");
const QString repeatedFailureText = QStringLiteral(
    "Stopped — the same error came back three times in a row. Tell the model what to try differently, or edit "
    "the file yourself in the workspace.");

// The text is the same for all runs, so failures differ by signature alone. Without a signature
// the run counts as a success.
AgentToolRun toolRun(std::optional<QString> signature = std::nullopt)
{
    return AgentToolRun{QStringLiteral("[Tool results — automated, not written by the user]\n\n### run"), signature};
}

// A reply that streams its first pieces and then keeps the connection open until the client goes.
ScriptedResponse endlessReply(const QStringList &pieces)
{
    ScriptedResponse reply = ScriptedResponse::eventStream(SendFixture::events(pieces));
    reply.ending = ScriptedResponse::Ending::KeepOpen;
    return reply;
}

// The user's message followed by `rounds` replies that each got a tool-results message.
QStringList toolRounds(int rounds)
{
    // toolRounds(2) gives user, reply, tools, reply, tools. Tests append "error" where the send
    // ends with one.
    QStringList list{"user"};
    for (int i = 0; i < rounds; ++i)
        list << "reply" << "tools";
    return list;
}

// Reduces messages to one word each, so that a whole chat can be compared at once. The tests run
// in order: user, then error, then tool results; what is left is a reply.
QStringList kinds(const QList<ChatMessage> &messages)
{
    QStringList list;
    for (const ChatMessage &m : messages)
        list << (m.isUser ? "user" : m.isError ? "error" : m.toolResult() ? "tools" : "reply");
    return list;
}

// A connected service whose tool answers only when the call is stopped.
class SilentMCPClient : public MCPClient {
public:
    // Raised before the wait begins, so a test can see that the call has arrived while it is still
    // unanswered.
    int calls = 0;

    QCoro::Task<MCPToolResult> callTool(QString, QJsonObject, CancellationToken cancellation) override
    {
        ++calls;
        // A token that is already cancelled has sent its signal, and waiting for it then would
        // never end.
        if (!cancellation.isCancelled()) {
            // The token gives a const pointer, while qCoro() needs a non-const object to connect
            // to, hence the cast.
            auto stopped = qCoro(const_cast<CancellationSignal *>(cancellation.signal()), &CancellationSignal::cancelled);
            co_await stopped;
        }
        // Reached on both paths, so this call ends in the cancelled error and never in a result.
        throw NetworkError::cancelled();
    }
};

} // namespace

class SendTest : public QObject {
    Q_OBJECT

private slots:
    void replyStreamsIntoOneAssistantMessage()
    {
        SendFixture f;
        // The pieces break inside a word and after a space, so joining them must neither add nor
        // trim anything.
        f.scriptReply({"Hello", ", wor", "ld! ", "How can I help?"});
        const QDateTime before = QDateTime::currentDateTimeUtc();
        f.send("  Hi there \n");

        const QList<ChatMessage> messages = f.chat->messages();
        QCOMPARE(kinds(messages), (QStringList{"user", "reply"}));
        QCOMPARE(messages[0].content, "Hi there");
        const ChatMessage &reply = messages[1];
        QCOMPARE(reply.content, "Hello, world! How can I help?");
        QCOMPARE(reply.modelId, "gpt-5.5");
        QCOMPARE(reply.modelName, "GPT 5.5");
        // Allows the start time to lie up to one second before the moment noted above.
        QVERIFY(reply.generationStartTime && *reply.generationStartTime >= before.addMSecs(-1000));
        QVERIFY(reply.generationEndTime && *reply.generationEndTime >= *reply.generationStartTime);
        // The count is estimated at a quarter token per character, rounded up: the 29 characters
        // give 7.25, so 8.
        QCOMPARE(reply.generatedTokenCount, qint64(std::ceil(29 * 0.25)));
        QCOMPARE(f.chat->inputText(), QString());
        // Both are cleared when the send ends. Left set, they would show a send still running or a
        // message still being typed.
        QVERIFY(!f.chat->generationTask());
        QVERIFY(!f.chat->activeTypingMessageId());

        const QList<RecordedRequest> requests = f.completionRequests();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].headers.value("authorization"), "Bearer " + SendFixture::tavoKey.toUtf8());
        QCOMPARE(requests[0].json().value("model").toString(), "gpt-5.5");
        QCOMPARE(requests[0].json().value("stream").toBool(), true);
        QVERIFY(!requests[0].json().contains("tools")); // web search and computer control are off
        // The first turn of a chat: the user's message alone, never the empty reply being written.
        QCOMPARE(SendFixture::turns(requests[0]), (QList<QPair<QString, QString>>{{"user", "Hi there"}}));

        // The reply is saved with its chat.
        f.chat->waitForPendingWrites();
        QCOMPARE(f.chat->conversations().size(), 1);
        QCOMPARE(f.chat->conversations()[0].messages, messages);
    }

    void systemTurnsComeFirstInOrder()
    {
        SendFixture f;
        f.chat->setCustomInstructions("\n  Answer briefly.  \n");
        MemoryStore::shared().setEnabled(true);
        // Extracted facts go in front one after another, so the memory turn below lists "Writes
        // C++" before "Lives in Lisbon".
        MemoryStore::shared().addExtracted({"Lives in Lisbon", "Writes C++"});
        WebSearchStore::shared().setEnabled(true);
        f.scriptReply({"Fine."});
        f.send("Hello");

        const auto turns = SendFixture::turns(f.completionRequests().at(0));
        QCOMPARE(turns.size(), 4);
        QCOMPARE(turns[0], (QPair<QString, QString>{"system", "Answer briefly."}));
        QCOMPARE(turns[1].first, "system");
        QCOMPARE(turns[1].second, "What you remember about this user from earlier conversations:\n"
                                  "- Writes C++\n- Lives in Lisbon");
        QCOMPARE(turns[2].first, "system");
        // Only the beginning is compared, because the rest depends on the clock.
        QVERIFY2(turns[2].second.startsWith("The current date and time is "), qPrintable(turns[2].second));
        QCOMPARE(turns[3], (QPair<QString, QString>{"user", "Hello"}));
        // Web search is also offered as a native tool.
        QCOMPARE(f.completionRequests().at(0).json().value("tools").toArray().size(), 1);
    }

    void earlierMessagesKeepTheirRoles()
    {
        SendFixture f;
        f.chat->appendMessage(ChatMessage{.content = "first", .isUser = true});
        f.chat->appendMessage(ChatMessage{.content = "API error (500): x", .isUser = false, .isError = true});
        // This message is not marked as the user's, yet it goes out in the user role, because it
        // holds tool results. The error before it goes out as the assistant's.
        f.chat->appendMessage(ChatMessage{.content = "[Tool results — automated, not written by the user]",
                                          .isUser = false, .isToolResult = true});
        // The stored text keeps its outer whitespace; it is trimmed on the way out, as the fourth
        // turn shows.
        f.chat->appendMessage(ChatMessage{.content = "  an answer \n", .isUser = false});
        f.scriptReply({"ok"});
        f.send("second");

        QCOMPARE(SendFixture::turns(f.completionRequests().at(0)),
                 (QList<QPair<QString, QString>>{{"user", "first"},
                                                 {"assistant", "API error (500): x"},
                                                 {"user", "[Tool results — automated, not written by the user]"},
                                                 {"assistant", "an answer"},
                                                 {"user", "second"}}));
    }

    void imagesOfEarlierMessagesGoOutScaled()
    {
        SendFixture f;
        QImage wide(3000, 1500, QImage::Format_RGB32);
        wide.fill(Qt::darkCyan);
        const MessageAttachment picture = *f.chat->attachmentStore().importImage(wide);
        // No file of this name is created. That is enough here, because a file attachment goes
        // into the request by its name alone.
        const MessageAttachment report{QUuid::createUuid(), "report.pdf", AttachmentKind::file, "missing.pdf"};
        f.chat->appendMessage(ChatMessage{.content = " look \n", .isUser = true, .attachments = {picture, report}});
        f.chat->appendMessage(ChatMessage{.content = "Nice.", .isUser = false});
        f.scriptReply({"ok"});
        f.send("again");

        const QJsonArray sent = f.completionRequests().at(0).json().value("messages").toArray();
        const QJsonArray parts = sent.at(0).toObject().value("content").toArray();
        QCOMPARE(parts.size(), 2);
        QCOMPARE(parts[0].toObject().value("text").toString(), "look\n\n[Attached: report.pdf]");
        const QString url = parts[1].toObject().value("image_url").toObject().value("url").toString();
        QVERIFY(url.startsWith("data:image/png;base64,"));
        // The prefix "data:image/png;base64," is 22 characters long, so mid(22) leaves the encoded
        // picture.
        const QImage received = QImage::fromData(QByteArray::fromBase64(url.mid(22).toLatin1()), "PNG");
        // The longer side is brought down to 1568 with the 2:1 shape kept: 3000 x 1500 becomes
        // 1568 x 784.
        QCOMPARE(received.size(), QSize(1568, 784));

        // A model that sees no images gets the picture's name instead.
        f.chat->selectModel("hermes");
        f.scriptReply({"ok"});
        f.send("and now?");
        QCOMPARE(SendFixture::turns(f.completionRequests().at(1)).at(0).second,
                 "look\n\n[Attached: " + picture.fileName + ", report.pdf]");
    }

    void sendsThatCannotStartSayWhy()
    {
        {
            SendFixture f;
            f.keys.remove("tavodevs-api-key");
            f.chat->setInputText("hello");
            // The checks follow without waiting, as a refusal is complete when startSend()
            // returns. The error is the single message: the user's text is not added to the chat.
            f.chat->startSend();
            QCOMPARE(kinds(f.chat->messages()), (QStringList{"error"}));
            QCOMPARE(f.chat->messages()[0].content, noTavoKeyText);
            QCOMPARE(f.chat->inputText(), "hello"); // the composer keeps the text
            QVERIFY(!f.chat->isGenerating());
            QVERIFY(!f.chat->generationTask());
        }
        {
            SendFixture f;
            // Selecting a model that is not in the list counts as having no model, so nothing is
            // requested.
            f.chat->selectModel("not-listed");
            f.chat->setInputText("hello");
            f.chat->startSend();
            QCOMPARE(f.chat->messages().size(), 1);
            QCOMPARE(f.chat->messages()[0].content, noModelText);
            QCOMPARE(f.chat->inputText(), "hello");
            QVERIFY(f.completionRequests().isEmpty());
        }
        {
            SendFixture f;
            CustomProviderConfig config =
                customProviderConnection(ProviderBrand::openRouter, APIRequestFormat::openAICompatible, {"or-model"});
            // The error below names the connection by this name and not by its brand.
            config.customName = "My Router";
            f.providers->save(config, QString()); // no key
            f.chat->selectModel("or-model");
            f.chat->setInputText("hello");
            f.chat->startSend();
            QCOMPARE(f.chat->messages().size(), 1);
            QCOMPARE(f.chat->messages()[0].content,
                     "No API key saved for My Router. Add one in Settings → Custom Providers.");
        }
        {
            SendFixture f;
            // Blank text without attachments is ignored silently: there is not even an error
            // message.
            f.chat->setInputText("  \n ");
            f.chat->startSend();
            QVERIFY(f.chat->messages().isEmpty());
        }
    }

    // A send that could not start makes no chat; the chat is kept, and named by the user's message, once
    // it sends, never by the error.
    void aChatIsTitledByTheUsersMessageNeverByAnError()
    {
        SendFixture f;
        f.keys.remove("tavodevs-api-key");
        f.chat->setInputText("Plan a trip to Lisbon");
        f.chat->startSend();
        QCOMPARE(f.chat->messages().size(), 1);
        QVERIFY(f.chat->conversations().isEmpty());

        f.keys.write("tavodevs-api-key", SendFixture::tavoKey);
        f.scriptReply({"Gladly."});
        // Sends the text that the refused attempt left in the composer. The chat now starts with
        // the error, so a title taken from its first message would be wrong.
        f.send(f.chat->inputText());
        QCOMPARE(f.chat->conversations().size(), 1);
        QCOMPARE(f.chat->conversations().first().title, "Plan a trip to Lisbon");
    }

    void customProvidersAnswerWithTheirOwnKey()
    {
        SendFixture f;
        // A second server, apart from the fixture's own, so that the two request lists show where
        // the send went.
        ScriptedHttpServer provider;
        provider.script("POST", "/api/v1/chat/completions",
                        {ScriptedResponse::eventStream(SendFixture::events({"From ", "the provider"}))});
        CustomProviderConfig config =
            customProviderConnection(ProviderBrand::openRouter, APIRequestFormat::openAICompatible, {"or-model"});
        // The base URL ends at /api/v1 and the send adds /chat/completions, which gives the path
        // scripted above.
        config.baseURL = provider.url("/api/v1").toString();
        f.providers->save(config, "provider-secret");
        f.chat->selectModel("or-model");
        f.send("hello");

        QCOMPARE(f.chat->messages().last().content, "From the provider");
        QCOMPARE(f.chat->messages().last().modelId, "or-model");
        QCOMPARE(provider.requests().size(), 1);
        QCOMPARE(provider.requests()[0].headers.value("authorization"), "Bearer provider-secret");
        QCOMPARE(provider.requests()[0].json().value("model").toString(), "or-model");
        QVERIFY(f.completionRequests().isEmpty()); // nothing went to the Tavo service
    }

    void previewErrorsAndAttachmentsGoWithTheMessage()
    {
        SendFixture f;
        // Errors wait in the view model until the next send, which joins them in the order
        // recorded into one message, a line for each.
        f.chat->recordPreviewRuntimeError("TypeError: x is undefined");
        f.chat->recordPreviewRuntimeError("ReferenceError: y");
        const MessageAttachment notes{QUuid::createUuid(), "notes.txt", AttachmentKind::file, "missing.txt"};
        f.chat->setPendingAttachments({notes});
        f.scriptReply({"Fixed."});
        f.send("   "); // no text: the attachment alone is worth sending

        const QList<ChatMessage> messages = f.chat->messages();
        // The preview errors come after the user's message and before the reply. They count as
        // tool results, so the request below carries them in the user role.
        QCOMPARE(kinds(messages), (QStringList{"user", "tools", "reply"}));
        QCOMPARE(messages[0].content, QString());
        QCOMPARE(messages[0].attachments, QList<MessageAttachment>{notes});
        QCOMPARE(messages[1].content, "[Preview runtime errors — captured from the live preview of this workspace]\n"
                                      "TypeError: x is undefined\nReferenceError: y");
        QVERIFY(f.chat->pendingPreviewErrors().isEmpty());
        QVERIFY(f.chat->pendingAttachments().isEmpty());
        QCOMPARE(SendFixture::turns(f.completionRequests().at(0)),
                 (QList<QPair<QString, QString>>{{"user", "[Attached: notes.txt]"}, {"user", messages[1].content.text()}}));

        // The next send carries no preview message.
        f.scriptReply({"ok"});
        f.send("thanks");
        // mid(3) skips the three messages of the first send.
        QCOMPARE(kinds(f.chat->messages()).mid(3), (QStringList{"user", "reply"}));
    }

    void stopWhileToolsRunKeepsTheirResultsAndEnds()
    {
        SendFixture f;
        ChatViewModel *chat = f.chat.get();
        chat->setAgentToolsRunner([chat](QString, CancellationToken) -> QCoro::Task<std::optional<AgentToolRun>> {
            // The stop comes from inside the runner, before it returns. Its results are still
            // added to the chat, so the work done is not lost.
            chat->stopGeneration(); // the user stops while the tools work
            co_return toolRun();
        });
        f.scriptReply({"```ovri:list\n```"});
        f.send("list");
        QCOMPARE(kinds(f.chat->messages()), toolRounds(1));
        // One request: after the stop the model is not asked about the results.
        QCOMPARE(f.completionRequests().size(), 1);
        QVERIFY(!f.chat->generationTask());
    }

    // A send parked at a confirmation gate is stopped and refused before another send starts, whether the
    // user left its chat first or the new send found it still running.
    void aNewSendDeniesTheGateAnOlderSendWaitsAt_data()
    {
        QTest::addColumn<bool>("leaveChatFirst");
        QTest::newRow("new chat, then send") << true;
        QTest::newRow("send over the unwinding one") << false;
    }

    void aNewSendDeniesTheGateAnOlderSendWaitsAt()
    {
        QFETCH(bool, leaveChatFirst);
        SendFixture f;
        ChatViewModel *chat = f.chat.get();
        // Stays empty until the gate answers, so the check below tells a refusal from a gate that
        // was never released.
        std::optional<bool> olderAnswer;
        int runs = 0;
        chat->setAgentToolsRunner([&](QString, CancellationToken) -> QCoro::Task<std::optional<AgentToolRun>> {
            // Also ends the newer send after its one reply, since no run means no further round.
            if (++runs > 1)
                co_return std::nullopt; // the newer send's reply runs nothing
            // The older send is suspended here. Nothing in the test answers the question, so the
            // newer send has to release it.
            const bool allowed = co_await chat->confirmationGates().confirmRunIfNeeded("main.py", chat->currentConversationId());
            olderAnswer = allowed;
            co_return toolRun();
        });
        // Must come before the switch is changed, because the old value is read when the guard is
        // made. It is restored even when a failed check returns early.
        const auto restoreAlwaysAllow = qScopeGuard([was = AlwaysAllowStore::shared().isEnabled()] {
            AlwaysAllowStore::shared().setEnabled(was);
        });
        // With always-allow on, the gate would let the run through without asking and the older
        // send would not wait.
        AlwaysAllowStore::shared().setEnabled(false);
        f.scriptReplies({ScriptedResponse::eventStream(SendFixture::events({"```ovri:run\n```"}) + "data: [DONE]\n\n"),
                         ScriptedResponse::eventStream(SendFixture::events({"Fresh reply"}) + "data: [DONE]\n\n")});
        chat->setInputText("run it");
        chat->startSend();
        QTRY_COMPARE(chat->pendingRunConfirmation(), QString("main.py"));
        // Read while the older chat is still open; after startNewChat() the current id no longer
        // leads to it.
        const QUuid olderChat = *chat->currentConversationId();

        if (leaveChatFirst)
            chat->startNewChat();
        else
            chat->setIsGenerating(false); // however the flag was cleared, the older send still waits
        f.send("something else");

        QCOMPARE(olderAnswer, std::optional(false));
        QCOMPARE(chat->pendingRunConfirmation(), std::nullopt);
        // One run for each send: the older one at the gate and the newer one that returned
        // nothing.
        QCOMPARE(runs, 2);
        QVERIFY(!chat->generationTask());
        // Applies to the first row alone. In the second row both sends share one chat.
        if (leaveChatFirst) {
            QCOMPARE(kinds(chat->messages()), (QStringList{"user", "reply"}));
            QCOMPARE(chat->messages().last().content, "Fresh reply");
            const auto older = std::find_if(chat->conversations().begin(), chat->conversations().end(),
                                            [&](const Conversation &c) { return c.id == olderChat; });
            QVERIFY(older != chat->conversations().end());
            // The refused send still finished in its own chat: its reply and tool results are
            // there, and nothing of it shows in the new chat.
            QCOMPARE(kinds(older->messages), toolRounds(1));
        }
    }

    void emptyAndFailedRepliesBecomeErrors()
    {
        SendFixture f;
        // The pieces hold nothing but whitespace, which counts as no reply. The error takes the
        // reply's place, so no blank message stays behind.
        f.scriptReply({"  \n", " "});
        f.send("hello");
        QCOMPARE(kinds(f.chat->messages()), (QStringList{"user", "error"}));
        QCOMPARE(f.chat->messages()[1].content, emptyReplyText);

        // The service's detail text ends up in the message after the status code, as "API error
        // (401): Invalid API key".
        f.scriptReplies({ScriptedResponse::json(401, R"({"detail":"Invalid API key"})")});
        f.send("again");
        // mid(2) skips the user message and the error of the first send.
        QCOMPARE(kinds(f.chat->messages()).mid(2), (QStringList{"user", "error"}));
        QCOMPARE(f.chat->messages()[3].content, "API error (401): Invalid API key");
        QVERIFY(!f.chat->messages()[3].generationEndTime);
    }

    void streamBrokenAfterTextKeepsTheText()
    {
        SendFixture f;
        ScriptedResponse broken = ScriptedResponse::eventStream(SendFixture::events({"Partial ", "answer"}));
        broken.ending = ScriptedResponse::Ending::DropConnection;
        // An event cut off inside its JSON. Its text must not appear in the reply, which keeps
        // just the two complete pieces.
        broken.pieces.append("data: {\"choices\":[{\"delta\":{\"content\":\"never");
        f.scriptReplies({broken});
        f.send("hello");

        const QList<ChatMessage> messages = f.chat->messages();
        // Unlike an empty reply, a partial one stays and gets its end time, and the error follows
        // as a message of its own.
        QCOMPARE(kinds(messages), (QStringList{"user", "reply", "error"}));
        QCOMPARE(messages[1].content, "Partial answer");
        QVERIFY(messages[1].generationEndTime);
        QVERIFY(!messages[2].content.isEmpty());
    }

    void repeatRuleStopsAtTheThirdIdenticalFailure_data()
    {
        // One signature per round; an empty one is a run that succeeded.
        QTest::addColumn<QStringList>("signatures");
        QTest::addColumn<QStringList>("expected");
        // The second row counts a 1, a 2, success 0, a 1, b 1, b 2, b 3. The seventh round is thus
        // the first to reach three.
        const QString a = QStringLiteral("app.py|1|Traceback: boom");
        const QString b = QStringLiteral("app.py|2|other");
        // One signature is enough for three rounds, as the last scripted run repeats when the list
        // is used up.
        QTest::newRow("same failure three times") << QStringList{a} << (toolRounds(3) << "error");
        // A success in between resets the count; a different failure restarts it at one.
        QTest::newRow("reset by success and by another failure")
            << QStringList{a, a, QString(), a, b, b, b}
            << (toolRounds(7) << "error");
    }

    void repeatRuleStopsAtTheThirdIdenticalFailure()
    {
        QFETCH(QStringList, signatures);
        QFETCH(QStringList, expected);
        SendFixture f;
        // Turns the table's empty strings into runs without a signature, which is how a success is
        // told to the view model.
        QList<std::optional<AgentToolRun>> runs;
        for (const QString &signature : signatures)
            runs << toolRun(signature.isEmpty() ? std::nullopt : std::optional(signature));
        f.scriptTools(runs);
        f.scriptReply({"```ovri:run path=app.py\n```"});
        f.send("run it");

        QCOMPARE(kinds(f.chat->messages()), expected);
        QCOMPARE(f.chat->messages().last().content, repeatedFailureText);
        // The runner is given the text of the reply, from which the tools to run are read.
        QCOMPARE(f.toolCalls->first(), "```ovri:run path=app.py\n```");
    }

    void sixteenthRoundPausesInTheConsole()
    {
        SendFixture f;
        f.scriptTools({toolRun()});
        // The last scripted reply repeats as well, so this one answers all sixteen requests.
        f.scriptReply({"```ovri:list\n```"});
        f.send("keep going");

        QCOMPARE(kinds(f.chat->messages()), toolRounds(16));
        // The pause comes after the results of round sixteen and before a seventeenth request.
        QCOMPARE(f.completionRequests().size(), 16);
        const auto &chunks = WorkspaceRunner::shared().chunks();
        QVERIFY(!chunks.isEmpty());
        // The console is shared by the whole process and may hold earlier output, so the check
        // looks at its last chunk.
        QCOMPARE(chunks.last().kind, WorkspaceRunner::ChunkKind::status);
        QVERIFY(chunks.last().text.endsWith("● Agent paused after 16 rounds — send a message to continue.\n"));
        // The twelfth request carries the eleven earlier rounds after the user's message.
        QCOMPARE(SendFixture::turns(f.completionRequests().at(11)).size(), 1 + 2 * 11);
    }

    void theModelChosenAtTheStartAnswersEveryRound()
    {
        SendFixture f;
        // The first reply runs a tool and the second runs nothing, which makes the send two rounds
        // long.
        f.scriptTools({toolRun(), std::nullopt});
        f.scriptReplies({ScriptedResponse::eventStream(SendFixture::events({"```ovri:list\n```"})),
                         ScriptedResponse::eventStream(SendFixture::events({"done"}))});
        MemoryStore::shared().setEnabled(true); // learning after the send asks the same model
        f.chat->setInputText("go");
        f.chat->startSend();
        f.chat->selectModel("hermes"); // while round one streams
        QTRY_VERIFY_WITH_TIMEOUT(!f.chat->isGenerating(), 20000);
        // Two requests belong to the send and the third to learning. Learning starts after the
        // send has ended, so the count is waited for and not read at once.
        QTRY_COMPARE(f.completionRequests().size(), 3);

        const QList<RecordedRequest> requests = f.completionRequests();
        // Covers the learning request too, so a change of model during the send reaches none of
        // the three.
        for (const RecordedRequest &request : requests)
            QCOMPARE(request.json().value("model").toString(), "gpt-5.5");
        QCOMPARE(kinds(f.chat->messages()), (QStringList{"user", "reply", "tools", "reply"}));
        QCOMPARE(f.chat->messages().last().modelId, "gpt-5.5");
        QCOMPARE(f.chat->messages().last().modelName, "GPT 5.5");
    }

    void stopDuringStreamingKeepsThePartialReply()
    {
        SendFixture f;
        f.scriptReplies({endlessReply({"The first ", "half"})});
        f.chat->setInputText("tell me");
        f.chat->startSend();
        QVERIFY(f.chat->isGenerating());
        // Waits for both pieces, so the stop below comes while text is present and the connection
        // is still open.
        QTRY_COMPARE(f.chat->messages().last().content, "The first half");

        // Pressing send again while it generates changes nothing.
        f.chat->setInputText("another");
        // Ignored while a send runs: no message is added, and "another" is still in the composer
        // at the end.
        f.chat->startSend();
        QCOMPARE(f.chat->messages().size(), 2);
        QVERIFY(f.chat->generationTask());

        f.chat->stopGeneration();
        // The task is gone as soon as stopGeneration() returns, but the flag falls later, when the
        // send has unwound. That is why the next line waits.
        QVERIFY(!f.chat->generationTask());
        QTRY_VERIFY(!f.chat->isGenerating());
        const ChatMessage reply = f.chat->messages().last();
        QCOMPARE(kinds(f.chat->messages()), (QStringList{"user", "reply"}));
        QCOMPARE(reply.content, "The first half");
        QVERIFY(reply.generationEndTime);
        // The 14 characters that arrived give 3.5 tokens, rounded up to 4.
        QCOMPARE(reply.generatedTokenCount, 4);
        QVERIFY(!f.chat->activeTypingMessageId());
        QCOMPARE(f.chat->inputText(), "another");
    }

    void stoppingTheSendStopsItsServiceCall()
    {
        SendFixture f;
        MCPConnectionStore &connections = MCPConnectionStore::shared();
        const auto client = std::make_shared<SilentMCPClient>();
        // The name "github" has to match the server named in the scripted reply, or the call would
        // not find this client.
        connections.setConnection("github", {MCPConnectionStore::ConnectionState::connected(),
                                             {MCPTool{"search", "Searches", QJsonObject{}}}, client});
        // Made before the switch is changed, so that it holds the old value. It also empties the
        // connection, which would otherwise stay in the shared store.
        const auto restore = qScopeGuard([&connections, was = AlwaysAllowStore::shared().isEnabled()] {
            connections.setConnection("github", {});
            AlwaysAllowStore::shared().setEnabled(was);
        });
        // Lets the call go ahead without a confirmation, which nobody here would give.
        AlwaysAllowStore::shared().setEnabled(true);
        f.scriptReply({"```ovri:mcp server=\"github\" tool=\"search\"\n{}\n```"});
        f.chat->setInputText("search");
        f.chat->startSend();
        // Stopping before the call has reached the client would not show that the stop travels
        // into it.
        QTRY_COMPARE(client->calls, 1);

        f.chat->stopGeneration();
        QTRY_VERIFY(!f.chat->isGenerating());
        QCOMPARE(kinds(f.chat->messages()), toolRounds(1));
        // The cancelled call ends up as an error line inside a tool results message, not as an
        // error message of the chat.
        QVERIFY(f.chat->messages().last().content.text().endsWith("### search\nERROR: The request was cancelled."));
    }

    void switchingChatsStopsTheSendInItsOwnChat()
    {
        SendFixture f;
        f.scriptReply({"In chat B"});
        f.send("B");
        const QUuid chatB = *f.chat->currentConversationId();
        // A copy, to show that the send stopped in chat A leaves chat B as it was.
        const QList<ChatMessage> chatBMessages = f.chat->messages();

        f.chat->startNewChat();
        f.scriptReplies({endlessReply({"Partial ", "reply in A"})});
        f.chat->setInputText("A");
        f.chat->startSend();
        // The reply in A has text and an open connection when the user switches away, so there is
        // a running send to stop.
        QTRY_COMPARE(f.chat->messages().last().content, "Partial reply in A");
        const QUuid chatA = *f.chat->currentConversationId();

        f.chat->selectConversation(chatB);
        QVERIFY(!f.chat->isGenerating()); // ready at once, while the stopped send still unwinds
        QCOMPARE(f.chat->messages(), chatBMessages);

        // Send works in the chat just opened; the stopped send ends in its own chat.
        f.scriptReply({"Again in B"});
        f.send("B again");
        QCOMPARE(kinds(f.chat->messages()), (QStringList{"user", "reply", "user", "reply"}));
        QCOMPARE(f.chat->messages().last().content, "Again in B");
        QCOMPARE(*f.chat->currentConversationId(), chatB);

        // Going back to A shows that the stopped send wrote its end there: the partial text has an
        // end time and is not marked as an error.
        f.chat->selectConversation(chatA);
        const QList<ChatMessage> a = f.chat->messages();
        QCOMPARE(kinds(a), (QStringList{"user", "reply"}));
        QCOMPARE(a[1].content, "Partial reply in A");
        QVERIFY(a[1].generationEndTime);
        QCOMPARE(a[1].isError, false);
    }

    // Regenerate answers the last user message again: the replies and tool results after it go, its agent
    // loop runs anew against the service, and the composer's draft stays unsent.
    void regenerateRerunsTheLastPrompt()
    {
        SendFixture f;
        // The second entry repeats once the list is used up, so "Earlier answer" below also runs
        // no tools.
        f.scriptTools({toolRun(), std::nullopt});
        f.scriptReplies({ScriptedResponse::eventStream(SendFixture::events({"```ovri:list\n```"}) + "data: [DONE]\n\n"),
                         ScriptedResponse::eventStream(SendFixture::events({"Listed."}) + "data: [DONE]\n\n")});
        f.send("first");
        f.scriptReply({"Earlier answer"});
        f.send("list the files");
        QCOMPARE(kinds(f.chat->messages()), (QStringList{"user", "reply", "tools", "reply", "user", "reply"}));

        // Scripts tools and replies afresh for the rerun, which again takes one tool round and a
        // closing reply.
        f.scriptTools({toolRun(), std::nullopt});
        f.scriptReplies({ScriptedResponse::eventStream(SendFixture::events({"```ovri:list\n```"}) + "data: [DONE]\n\n"),
                         ScriptedResponse::eventStream(SendFixture::events({"Fresh answer"}) + "data: [DONE]\n\n")});
        f.chat->setInputText("a draft");
        // Marks where the requests of the rerun begin, so that its first one can be looked up
        // below.
        const int requestsBefore = int(f.completionRequests().size());
        f.chat->regenerate();
        // Waits for the new text before the flag. The flag alone would also be down if the rerun
        // had not begun.
        QTRY_COMPARE_WITH_TIMEOUT(f.chat->messages().last().content, QStringLiteral("Fresh answer"), 20000);
        QTRY_VERIFY(!f.chat->isGenerating());

        const QList<ChatMessage> messages = f.chat->messages();
        QCOMPARE(kinds(messages), (QStringList{"user", "reply", "tools", "reply", "user", "reply", "tools", "reply"}));
        // The prompt is kept in place and not added again, so it is still the fifth message.
        QCOMPARE(messages[4].content, "list the files");
        QCOMPARE(f.chat->inputText(), "a draft");
        const QList<RecordedRequest> requests = f.completionRequests();
        QCOMPARE(requests.size(), requestsBefore + 2);
        const auto turns = SendFixture::turns(requests.at(requestsBefore));
        // The rerun's first request ends with the prompt, and the removed answer is not in it, so
        // the model does not see what it said before.
        QCOMPARE(turns.last(), (QPair<QString, QString>("user", "list the files")));
        QVERIFY(std::none_of(turns.begin(), turns.end(), [](const auto &turn) { return turn.second == "Earlier answer"; }));
    }

    // Regenerate during a send stops that send first; its partial reply goes with the rest.
    void regenerateStopsARunningSendFirst()
    {
        SendFixture f;
        f.scriptReplies({endlessReply({"Half an ", "answer"})});
        f.chat->setInputText("question");
        f.chat->startSend();
        QTRY_COMPARE(f.chat->messages().last().content, "Half an answer");

        // Scripted before regenerate(), as the new request can go out as soon as the old send has
        // ended.
        f.scriptReply({"Whole answer"});
        f.chat->regenerate();
        QTRY_COMPARE_WITH_TIMEOUT(f.chat->messages().last().content, QStringLiteral("Whole answer"), 20000);
        QTRY_VERIFY(!f.chat->isGenerating());
        // One user message and one reply: the prompt is not doubled, and "Half an answer" is gone
        // without leaving an error.
        QCOMPARE(kinds(f.chat->messages()), (QStringList{"user", "reply"}));
        // The stopped request and the one that replaced it.
        QCOMPARE(f.completionRequests().size(), 2);
        QVERIFY(!f.chat->generationTask());
    }

    // With no user message there is nothing to answer again: nothing is sent.
    void regenerateWithoutAPromptDoesNothing()
    {
        SendFixture f;
        // A draft is not a prompt: it is neither sent nor cleared, although it is the sole text at
        // hand.
        f.chat->setInputText("draft");
        f.chat->regenerate();
        QVERIFY(!f.chat->isGenerating());
        QVERIFY(f.chat->messages().isEmpty());
        QVERIFY(f.completionRequests().isEmpty());
        QCOMPARE(f.chat->inputText(), "draft");
    }
};

OVRI_TEST(SendTest);
#include "tst_send.moc"

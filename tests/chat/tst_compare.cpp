/*
 * Tests the side-by-side comparison of models: CompareViewModel sends one prompt to its slots at
 * once, and a CompareSlot gathers the streamed text, error, token estimate and timing of one
 * model. Most tests script the answers of a loopback server, run the comparison to its end and
 * read the slots. The server and the redirection of the Tavo address to it are made anew for each
 * test. Two tests drive a slot directly, without requests.
 */
#include "chat/CompareViewModel.h"
#include "support/ScriptedHttpServer.h"
#include "support/TaskRunner.h"
#include "support/TavoServiceOnLoopback.h"
#include "support/TestMain.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

namespace {

using namespace std::chrono_literals;

const QString completions = QStringLiteral("/v1/chat/completions");

// The content is pasted into the JSON as it is, so quotes or backslashes in it must already be
// escaped. The line breaks stand in an ordinary literal because a raw one would not turn them into
// the blank line that ends an event.
QByteArray contentEvent(const QByteArray &content)
{
    return R"(data: {"choices":[{"delta":{"content":")" + content + R"("}}]})" "\n\n";
}

} // namespace

// Lets a scripted answer be a column of the data table; the macro has to stand outside the
// anonymous namespace.
Q_DECLARE_METATYPE(ScriptedResponse)

class CompareTest : public QObject {
    Q_OBJECT

    ScriptedHttpServer *m_server = nullptr;
    std::unique_ptr<TavoServiceOnLoopback> m_onLoopback;

    // A comparison of the given models with prompt "Hi"; every request gets `answer`.
    std::unique_ptr<CompareViewModel> comparison(const QStringList &models, const ScriptedResponse &answer)
    {
        m_server->script("POST", completions, {answer});
        auto vm = std::make_unique<CompareViewModel>();
        for (const QString &model : models)
            vm->addSlot(model);
        vm->setPrompt("Hi");
        return vm;
    }

private slots:
    void init()
    {
        // Runs before each test and each data row, so recorded requests and open connections start
        // from zero.
        m_server = new ScriptedHttpServer(this);
        m_onLoopback = std::make_unique<TavoServiceOnLoopback>(m_server->url("/v1"));
    }
    void cleanup()
    {
        // The redirection goes before the server it points to.
        m_onLoopback.reset();
        delete m_server;
    }

    void slotsAreAddedReplacedAndRemovedByTheRules()
    {
        CompareViewModel vm;
        QSignalSpy slotsChanged(&vm, &CompareViewModel::slotsChanged);
        vm.addSlot("a");
        vm.addSlot("a"); // already there
        vm.addSlot("b");
        vm.addSlot("c");
        vm.addSlot("d"); // a fourth
        QCOMPARE(vm.slotModelIds(), (QStringList{"a", "b", "c"}));
        // Five calls but three signals: a refused slot announces nothing.
        QCOMPARE(slotsChanged.size(), 3);
        vm.setSlotModel(2, "a"); // the same model twice is allowed here
        // With three slots the valid indexes are 0 to 2; calls outside that range are ignored.
        vm.setSlotModel(3, "x");
        vm.setSlotModel(-1, "x");
        vm.removeSlot(5);
        vm.removeSlot(-1);
        QCOMPARE(vm.slotModelIds(), (QStringList{"a", "b", "a"}));
        vm.removeSlot(0);
        QCOMPARE(vm.slotModelIds(), (QStringList{"b", "a"}));
    }

    void canRunNeedsAVisiblePromptAndTwoOrThreeSlots()
    {
        CompareViewModel vm;
        vm.addSlot("a");
        vm.setPrompt("go");
        QVERIFY(!vm.canRun()); // one slot
        // run() checks the same condition itself: it ends without a request even when the caller
        // did not ask canRun().
        TaskRunner::run(vm.run("key"));
        QVERIFY(m_server->requests().isEmpty());
        vm.addSlot("b");
        QVERIFY(vm.canRun());
        vm.setPrompt(" \n\t ");
        QVERIFY(!vm.canRun());
        TaskRunner::run(vm.run("key"));
        QVERIFY(m_server->requests().isEmpty());
        QVERIFY(!vm.isRunning());
        vm.setPrompt(" \n.");
        QVERIFY(vm.canRun());
    }

    void slotsStreamAtOnceWithTheirOwnRequests()
    {
        // Two events make up the text; what follows [DONE] must not be added to it.
        QByteArray body = contentEvent("Hel") + contentEvent("lo") + "data: [DONE]\n\n" + contentEvent("ignored");
        auto vm = comparison({"gpt-5.5", "sonnet-5", "kimi-k2.6"}, ScriptedResponse::eventStream(body, 7));
        // The system prompt is sent with its spaces as typed, while the user's prompt is trimmed
        // to "Hi".
        vm->setSystemPrompt("  Be brief. ");
        vm->setPrompt("  Hi\n");
        QSignalSpy running(vm.get(), &CompareViewModel::isRunningChanged);
        TaskRunner::run(vm->run("secret"));
        // One change to running and one back, however many slots there are.
        QCOMPARE(running.size(), 2);
        QVERIFY(!vm->isRunning());

        QCOMPARE(m_server->requests().size(), 3);
        QStringList asked;
        for (const RecordedRequest &request : m_server->requests()) {
            QCOMPARE(request.headers.value("authorization"), QByteArray("Bearer secret"));
            QCOMPARE(request.headers.value("content-type"), QByteArray("application/json"));
            const QJsonObject json = request.json();
            asked << json.value("model").toString();
            QCOMPARE(json.value("stream"), QJsonValue(true));
            QCOMPARE(json.value("messages").toArray(),
                     (QJsonArray{QJsonObject{{"role", "system"}, {"content", "  Be brief. "}},
                                 QJsonObject{{"role", "user"}, {"content", "Hi"}}}));
        }
        // The slots run side by side, so the order in which their requests arrive is not fixed.
        asked.sort();
        QCOMPARE(asked, (QStringList{"gpt-5.5", "kimi-k2.6", "sonnet-5"}));
        for (int i = 0; i < 3; ++i) {
            const CompareSlot *slot = vm->slotAt(i);
            QCOMPARE(slot->content(), QStringLiteral("Hello"));
            QVERIFY(!slot->isError() && !slot->isGenerating());
            // "Hello" has 5 characters; at four to a token, rounded up, that makes 2.
            QCOMPARE(slot->generatedTokenCount(), 2);
            QVERIFY(slot->latencySeconds() && *slot->latencySeconds() > 0);
            QVERIFY(slot->tokensPerSecond());
        }

        vm->setSystemPrompt(" \n ");
        TaskRunner::run(vm->run("secret"));
        QCOMPARE(m_server->requests().last().json().value("messages").toArray().size(), 1); // no system turn
    }

    void eachAnswerGivesItsTextFlagsAndFigures_data()
    {
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::addColumn<QString>("content");
        // Empty means the slot must succeed, "*" accepts any error text where the wording comes
        // from the network layer, and anything else must match exactly.
        QTest::addColumn<QString>("error");
        // A quarter of the text length, rounded up and at least 1 for a success; 0 for a failure,
        // even if some text arrived.
        QTest::addColumn<int>("tokens");

        const QString apiError = QStringLiteral("API error — check your key and model availability.");
        QTest::newRow("401") << ScriptedResponse::json(401, R"({"error":{"message":"bad key"}})") << "" << apiError << 0;
        QTest::newRow("404") << ScriptedResponse::text(404, "no") << "" << apiError << 0;
        QTest::newRow("one JSON document")
            << ScriptedResponse::json(200, R"({"choices":[{"message":{"role":"assistant","content":"Whole answer"}}]})")
            << "Whole answer" << "" << 3;
        QTest::newRow("a JSON document without a message")
            << ScriptedResponse::json(200, R"({"id":"x"})") << "" << "The service's answer could not be read." << 0;
        // A stream that closes properly without [DONE] still counts as a whole answer.
        QTest::newRow("no [DONE]") << ScriptedResponse::eventStream(contentEvent("abcde")) << "abcde" << "" << 2;
        QTest::newRow("empty reply") << ScriptedResponse::eventStream("data: [DONE]\n\n") << "" << "" << 1;
        // mid(6) cuts off "data: " so that the first line has no space after its colon. That line,
        // the comment, the broken JSON, the null content and the empty choices add no text and
        // raise no error.
        QTest::newRow("lines that are skipped")
            << ScriptedResponse::eventStream("data:" + contentEvent("no space").mid(6) + ": comment\n" + "data: not json\n"
                                             + R"(data: {"choices":[{"delta":{"content":null}}]})" "\n"
                                             + R"(data: {"choices":[]})" "\n" + contentEvent("kept"))
            << "kept" << "" << 1;
        ScriptedResponse cut = ScriptedResponse::eventStream(contentEvent("partial ") + contentEvent("text"));
        cut.ending = ScriptedResponse::Ending::DropConnection;
        QTest::newRow("cut after text keeps the text") << cut << "partial text" << "*" << 0;
        QTest::newRow("error event after text")
            << ScriptedResponse::eventStream(contentEvent("so far") + R"(data: {"error":{"message":"overloaded"}})" "\n\n")
            << "so far" << "overloaded" << 0;
        // The literal is split before "abcd" because a hex escape would swallow the letters after
        // it, which are hex digits too.
        QTest::newRow("emoji count once") << ScriptedResponse::eventStream(contentEvent("\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd" "abcd"))
                                          << QString::fromUtf8("\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd" "abcd") << "" << 2;
    }

    void eachAnswerGivesItsTextFlagsAndFigures()
    {
        QFETCH(ScriptedResponse, answer);
        QFETCH(QString, content);
        QFETCH(QString, error);
        QFETCH(int, tokens);
        auto vm = comparison({"a", "b"}, answer);
        TaskRunner::run(vm->run("key"));
        const CompareSlot *slot = vm->slotAt(0);
        QCOMPARE(slot->content(), content);
        QCOMPARE(slot->isError(), !error.isEmpty());
        if (error == u"*")
            QVERIFY(!slot->errorText().isEmpty());
        else
            QCOMPARE(slot->errorText(), error);
        QCOMPARE(slot->generatedTokenCount(), tokens);
        QVERIFY(slot->latencySeconds()); // also for a failure: the time until it
        // Speed needs tokens, so a failed slot has none although its latency is known.
        QCOMPARE(bool(slot->tokensPerSecond()), tokens > 0);
        QVERIFY(!slot->isGenerating());
    }

    void aTransportFailureIsTheSlotsError()
    {
        auto vm = comparison({"a", "b"}, ScriptedResponse::text(200, ""));
        m_server->stopListening();
        // The new redirection is built before the assignment destroys the old one, so the old
        // one's end comes last and must leave the new address alone.
        m_onLoopback = std::make_unique<TavoServiceOnLoopback>(QUrl("http://127.0.0.1:9/v1")); // nobody listens
        TaskRunner::run(vm->run("key"));
        QVERIFY(vm->slotAt(0)->isError());
        // The port nobody listens on refused it: the address replaced is not back in its place.
        QVERIFY2(vm->slotAt(0)->errorText().contains("refused"), qPrintable(vm->slotAt(0)->errorText()));
        QCOMPARE(vm->slotAt(0)->generatedTokenCount(), 0);
    }

    void figuresAndTokenEstimate()
    {
        QCOMPARE(CompareSlot::estimatedTokens(""), 1);
        QCOMPARE(CompareSlot::estimatedTokens("abcd"), 1);
        QCOMPARE(CompareSlot::estimatedTokens("abcde"), 2);
        QCOMPARE(CompareSlot::estimatedTokens("abcdefghij"), 3);

        // The times are passed in, so the figures are exact: 400 characters give 100 tokens, and
        // over 2 seconds that is 50 a second.
        CompareSlot slot("m");
        const auto start = CompareSlot::Clock::now();
        slot.begin(start);
        slot.append(QString(400, u'x'));
        slot.finish(start + 2s);
        QCOMPARE(slot.generatedTokenCount(), 100);
        QCOMPARE(*slot.tokensPerSecond(), 50.0);
        QCOMPARE(*slot.latencySeconds(), 2.0);

        slot.reset();
        QVERIFY(!slot.latencySeconds() && !slot.tokensPerSecond() && slot.content().isEmpty());
        slot.begin(start);
        slot.finish(start); // no time passed: no speed, a latency of 0
        QVERIFY(!slot.tokensPerSecond());
        QCOMPARE(*slot.latencySeconds(), 0.0);
    }

    void newTextIsAnnouncedOncePerFrameAndAtTheEnd()
    {
        CompareSlot slot("m");
        QSignalSpy content(&slot, &CompareSlot::contentChanged);
        slot.begin();
        // The loop does not return to the event loop, so no frame can pass and the 1000 pieces
        // share one signal. The text itself is complete at once.
        for (int i = 0; i < 1000; ++i)
            slot.append(u"ab");
        QCOMPARE(content.size(), 0);
        QTRY_COMPARE(content.size(), 1);
        QCOMPARE(slot.content().size(), 2000);
        slot.append(u"c");
        slot.finish(); // at once, not a frame later
        QCOMPARE(content.size(), 2);
        // Waits out several frames to show that finish() also settled the pending announcement and
        // no late signal follows.
        QTest::qWait(3 * int(CompareSlot::frame.count()));
        QCOMPARE(content.size(), 2);
    }

    void removingOrReplacingASlotStopsItsRequest()
    {
        ScriptedResponse endless = ScriptedResponse::eventStream(contentEvent("start "));
        endless.ending = ScriptedResponse::Ending::KeepOpen;
        ScriptedResponse slow = ScriptedResponse::eventStream(contentEvent("late"));
        // Holds back the whole answer, so the third request is still without a first byte when its
        // slot is removed.
        slow.headPause = 60s;
        auto vm = comparison({"a", "b", "c"}, endless);
        m_server->script("POST", completions, {endless, endless, slow});
        QSignalSpy ended(vm.get(), &CompareViewModel::runEnded);
        // Started without TaskRunner, which would wait for the end of streams that stay open.
        vm->run("key");
        QTRY_COMPARE(m_server->requests().size(), 3);
        // Joining the two texts waits for both slots in one comparison.
        QTRY_COMPARE(vm->slotAt(0)->content() + vm->slotAt(1)->content(), QStringLiteral("start start "));

        // Turns null when the slot is deleted, which may happen only after control returns to the
        // event loop.
        QPointer<CompareSlot> replaced = vm->slotAt(0);
        // Even the same model id makes a new slot and ends the old slot's request.
        vm->setSlotModel(0, "a");
        vm->removeSlot(2); // still waiting for its first byte
        QTRY_VERIFY(!replaced);
        QCOMPARE(vm->slotAt(0)->content(), QString()); // the new slot waits for the next run
        QVERIFY(vm->isRunning());
        // This was the last slot still streaming, so its removal ends the run, and runEnded comes
        // once.
        vm->removeSlot(1);
        QTRY_COMPARE(ended.size(), 1);
        QVERIFY(!vm->isRunning());
        QTRY_COMPARE(m_server->openConnections(), 0);
    }

    void leavingMidStreamStopsEverything()
    {
        ScriptedResponse endless = ScriptedResponse::eventStream(contentEvent("start"));
        endless.ending = ScriptedResponse::Ending::KeepOpen;
        auto vm = comparison({"a", "b"}, endless);
        vm->run("key");
        // Waits for text, so that the view model is destroyed in the middle of a stream and not
        // before it.
        QTRY_COMPARE(vm->slotAt(1)->content(), QStringLiteral("start"));
        // Nothing else stops the run: destroying the view model alone has to close both
        // connections.
        vm.reset();
        QTRY_COMPARE(m_server->openConnections(), 0);
    }
};

OVRI_TEST(CompareTest);
#include "tst_compare.moc"

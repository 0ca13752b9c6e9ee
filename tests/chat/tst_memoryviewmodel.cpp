/*
 * Runs the chat view model's learning and backfill against a scripted service and judges them by
 * the shared store's facts, the status text and the recorded extraction requests. A test scripts
 * the replies, starts the work and then spins the event loop until the work ends, since the
 * requests are asynchronous. The memory store is one object for the whole process, so init()
 * empties it and sets both switches before a test, while the service and the view model are made
 * anew.
 */
#include "MemoryFixture.h"
#include "app/ChatViewModel.h"
#include "chat/MemoryStore.h"
#include "providers/CustomProviderStore.h"
#include "support/TestMain.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;
using namespace MemoryFixture;

namespace {
Conversation chatSaying(const QString &text)
{
    Conversation conversation;
    conversation.id = QUuid::createUuid();
    conversation.title = text;
    conversation.messages = {ChatMessage{.content = text, .isUser = true}};
    conversation.createdAt = conversation.updatedAt = QDateTime::currentDateTimeUtc();
    return conversation;
}

// Stands in a visible text for a missing status, so that a failed comparison shows plainly that
// there was none.
QString statusOf(const ChatViewModel &vm)
{
    return vm.memoryBackfillStatus().value_or(QStringLiteral("(none)"));
}
} // namespace

// The chat view model's memory operations, on the shared memory store.
class MemoryViewModelTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TavoOnLoopback> m_tavo;
    // Declared after m_tavo, whose defaults it is built on, so that it is destroyed first.
    std::unique_ptr<ChatViewModel> m_vm;

    MemoryStore &store() { return MemoryStore::shared(); }
    // Only the extraction requests: the view model also asks the service for its models.
    QList<RecordedRequest> extractionRequests() const { return m_tavo->extractionRequests(); }

private slots:
    void initTestCase()
    {
        // The shared stores settle in the process's scratch folder, which outlives every test's environment.
        MemoryStore::shared();
        CustomProviderStore::shared();
    }

    void init()
    {
        m_tavo = std::make_unique<TavoOnLoopback>();
        m_vm = std::make_unique<ChatViewModel>(*m_tavo->defaults, m_tavo->environment.dataHome() + "/Ovri");
        // Lets the initial load finish, so that it cannot land on top of the conversations a test
        // sets.
        m_vm->waitForConversationsLoaded();
        store().clearAll();
        store().setEnabled(true);
        store().setAutoLearnEnabled(true);
    }

    void cleanup()
    {
        m_vm.reset();
        m_tavo.reset();
    }

    void learningUsesTheSendsModelAndChat()
    {
        m_tavo->server.script("POST", extractionPath, {factsReply({"Is called Ana"})});
        // Differs from the model passed to the call below, so the request shows which of the two
        // was used.
        m_vm->setSelectedModel("model-picked-later");
        QSignalSpy learned(&store(), &MemoryStore::memoriesChanged);
        m_vm->triggerMemoryExtractionIfNeeded(std::nullopt, std::nullopt, TavoOnLoopback::apiKey, "model-of-the-send",
                                              {ChatMessage{.content = "I'm Ana.", .isUser = true},
                                               ChatMessage{.content = "Hi Ana!", .isUser = false}});
        // Learning runs after the call has returned. wait() spins the event loop and gives false
        // if no signal comes within five seconds.
        QVERIFY(learned.wait(5000));
        QCOMPARE(store().factTexts(), QStringList{"Is called Ana"});
        QCOMPARE(extractionRequests().size(), 1);
        QCOMPARE(extractionRequests()[0].json()["model"].toString(), QStringLiteral("model-of-the-send"));
    }

    void backfillRefusalsAreItsStatus()
    {
        // A chat exists but no model is selected, so the refusal must be about the model. The
        // second half turns this round: a model, but no chats.
        m_vm->setConversations({chatSaying("hello")});
        m_vm->startMemoryBackfill();
        QCOMPARE(statusOf(*m_vm),
                 QStringLiteral("Pick a model in the chat first \u2014 backfill uses whichever one is currently selected."));
        m_vm->setSelectedModel("tavo-model");
        m_vm->setConversations({});
        m_vm->startMemoryBackfill();
        QCOMPARE(statusOf(*m_vm), QStringLiteral("No saved chats yet to learn from."));
        QVERIFY(!m_vm->isBackfillingMemory());
        QVERIFY(extractionRequests().isEmpty());
    }

    void backfillRunsOverTheChatsOfItsStartAndStopsOnRequest()
    {
        // Three chats but two scripted replies, as the run is cancelled during the second. The
        // 200ms gives the test time to act while a request is still unanswered.
        m_tavo->server.script("POST", extractionPath, {factsReply({"Has two cats"}, 200ms), factsReply({"Plays the cello"}, 200ms)});
        m_vm->setSelectedModel("tavo-model");
        m_vm->setConversations({chatSaying("one"), chatSaying("two"), chatSaying("three")});
        QSignalSpy running(m_vm.get(), &ChatViewModel::isBackfillingMemoryChanged);

        m_vm->startMemoryBackfill();
        QVERIFY(m_vm->isBackfillingMemory());
        QVERIFY(!m_vm->memoryBackfillCancelRequested());
        QCOMPARE(statusOf(*m_vm), QStringLiteral("Starting\u2026"));
        m_vm->setConversations({});     // later changes do not reach the run
        m_vm->setSelectedModel(QString());
        m_vm->startMemoryBackfill();   // ignored while it runs
        QCOMPARE(statusOf(*m_vm), QStringLiteral("Starting\u2026"));

        // The second request has arrived and its reply is still due. Cancelling now lets that chat
        // finish and keeps the third from starting, hence "2 of 3" with both facts learned.
        QVERIFY(QTest::qWaitFor([this] { return extractionRequests().size() == 2; }, 5000));
        m_vm->cancelMemoryBackfill();
        QVERIFY(m_vm->memoryBackfillCancelRequested());
        QVERIFY(QTest::qWaitFor([this] { return !m_vm->isBackfillingMemory(); }, 5000));
        // One change to running and one back; the start that was ignored adds none.
        QCOMPARE(running.count(), 2);
        QCOMPARE(statusOf(*m_vm), QStringLiteral("Stopped after 2 of 3 chats \u2014 learned 2 new facts."));
        QCOMPARE(extractionRequests().size(), 2);
        // The request to cancel outlasts the run it stopped. The next start clears it, as checked
        // below.
        QVERIFY(m_vm->memoryBackfillCancelRequested());

        // A reply without facts still counts its chat as reviewed. The status then has the
        // singular "1 chat" next to the plural "0 new facts".
        m_tavo->server.script("POST", extractionPath, {factsReply({})});
        m_vm->setSelectedModel("tavo-model");
        m_vm->setConversations({chatSaying("four")});
        m_vm->startMemoryBackfill();
        QVERIFY(!m_vm->memoryBackfillCancelRequested());
        QVERIFY(QTest::qWaitFor([this] { return !m_vm->isBackfillingMemory(); }, 5000));
        QCOMPARE(statusOf(*m_vm), QStringLiteral("Done \u2014 reviewed 1 chat, learned 0 new facts."));
    }

    void deletingEverythingStopsTheBackfillBeforeItsNextChat()
    {
        m_tavo->server.script("POST", extractionPath, {factsReply({"Has two cats"}, 200ms)});
        m_vm->setSelectedModel("tavo-model");
        m_vm->setConversations({chatSaying("one"), chatSaying("two"), chatSaying("three")});
        m_vm->startMemoryBackfill();
        QVERIFY(QTest::qWaitFor([this] { return extractionRequests().size() == 1; }, 5000));
        // Called while the first chat's reply is still due. That chat is finished and counted, and
        // no request goes out for the other two.
        m_vm->deleteAllData();
        QVERIFY(m_vm->memoryBackfillCancelRequested());
        QVERIFY(QTest::qWaitFor([this] { return !m_vm->isBackfillingMemory(); }, 5000));
        QCOMPARE(extractionRequests().size(), 1);
        QCOMPARE(statusOf(*m_vm), QStringLiteral("Stopped after 1 of 3 chats \u2014 learned 1 new fact."));
    }
};

OVRI_TEST(MemoryViewModelTest);
#include "tst_memoryviewmodel.moc"

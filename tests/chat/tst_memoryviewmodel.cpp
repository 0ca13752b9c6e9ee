#include "app/ChatViewModel.h"
#include "chat/MemoryExtractor.h"
#include "chat/MemoryStore.h"
#include "providers/CustomProviderStore.h"
#include "support/ImmediateTypewriterClock.h"
#include "support/ScriptedHttpServer.h"
#include "support/TavoServiceOnLoopback.h"
#include "support/TestEnvironment.h"
#include "support/TestMain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace {
const QString tavoPath = QStringLiteral("/v1/chat/completions");

ScriptedResponse factsReply(const QStringList &facts, std::chrono::milliseconds delay = 0ms)
{
    const QString reply = QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(facts)).toJson(QJsonDocument::Compact));
    const QJsonObject event{{"choices", QJsonArray{QJsonObject{{"delta", QJsonObject{{"content", reply}}}}}}};
    ScriptedResponse response = ScriptedResponse::eventStream(QByteArray());
    response.pieces = {": keep-alive\n\n", "data: " + QJsonDocument(event).toJson(QJsonDocument::Compact) + "\n\ndata: [DONE]\n\n"};
    response.pause = delay;
    return response;
}

Conversation chatSaying(const QString &text)
{
    Conversation conversation;
    conversation.id = QUuid::createUuid();
    conversation.title = text;
    conversation.messages = {ChatMessage{.content = text, .isUser = true}};
    conversation.createdAt = conversation.updatedAt = QDateTime::currentDateTimeUtc();
    return conversation;
}

QString statusOf(const ChatViewModel &vm)
{
    return vm.memoryBackfillStatus().value_or(QStringLiteral("(none)"));
}
} // namespace

// The chat view model's memory operations, on the shared memory store.
class MemoryViewModelTest : public QObject {
    Q_OBJECT

    ImmediateTypewriterClock m_clock;
    std::unique_ptr<TestEnvironment> m_environment;
    std::unique_ptr<UserDefaults> m_defaults;
    std::unique_ptr<ScriptedHttpServer> m_server;
    std::unique_ptr<TavoServiceOnLoopback> m_tavoService;
    std::unique_ptr<ChatViewModel> m_vm;

    MemoryStore &store() { return MemoryStore::shared(); }

    // The extraction requests the Tavo service got (the view model also asks it for its models).
    QList<RecordedRequest> extractionRequests() const
    {
        QList<RecordedRequest> requests;
        for (const RecordedRequest &request : m_server->requests()) {
            if (request.path() == tavoPath)
                requests << request;
        }
        return requests;
    }

private slots:
    void initTestCase()
    {
        // The shared stores settle in the process's scratch folder, which outlives every test's environment.
        MemoryStore::shared();
        CustomProviderStore::shared();
        MemoryExtractor::setTypewriterClock(m_clock);
    }

    void cleanupTestCase() { MemoryExtractor::setTypewriterClock(TypewriterClock::monotonic()); }

    void init()
    {
        m_environment = std::make_unique<TestEnvironment>();
        m_defaults = m_environment->openDefaults();
        m_environment->credentials().write("tavodevs-api-key", "tavo-test-key");
        m_server = std::make_unique<ScriptedHttpServer>();
        m_tavoService = std::make_unique<TavoServiceOnLoopback>(m_server->url("/v1"));
        m_vm = std::make_unique<ChatViewModel>(*m_defaults, m_environment->dataHome() + "/Ovri");
        store().clearAll();
        store().setEnabled(true);
        store().setAutoLearnEnabled(true);
    }

    void cleanup()
    {
        m_vm.reset();
        m_tavoService.reset();
        m_server.reset();
        m_defaults.reset();
        m_environment.reset();
    }

    void learningUsesTheSendsModelAndChat()
    {
        m_server->script("POST", tavoPath, {factsReply({"Is called Ana"})});
        m_vm->setSelectedModel("model-picked-later");
        QSignalSpy learned(&store(), &MemoryStore::memoriesChanged);
        m_vm->triggerMemoryExtractionIfNeeded(std::nullopt, std::nullopt, "tavo-test-key", "model-of-the-send",
                                              {ChatMessage{.content = "I'm Ana.", .isUser = true},
                                               ChatMessage{.content = "Hi Ana!", .isUser = false}});
        QVERIFY(learned.wait(5000));
        QCOMPARE(store().factTexts(), QStringList{"Is called Ana"});
        QCOMPARE(extractionRequests().size(), 1);
        QCOMPARE(extractionRequests()[0].json()["model"].toString(), QStringLiteral("model-of-the-send"));
    }

    void backfillRefusalsAreItsStatus()
    {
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
        m_server->script("POST", tavoPath, {factsReply({"Has two cats"}, 200ms), factsReply({"Plays the cello"}, 200ms)});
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

        QVERIFY(QTest::qWaitFor([this] { return extractionRequests().size() == 2; }, 5000));
        m_vm->cancelMemoryBackfill();
        QVERIFY(m_vm->memoryBackfillCancelRequested());
        QVERIFY(QTest::qWaitFor([this] { return !m_vm->isBackfillingMemory(); }, 5000));
        QCOMPARE(running.count(), 2);
        QCOMPARE(statusOf(*m_vm), QStringLiteral("Stopped after 2 of 3 chats \u2014 learned 2 new facts."));
        QCOMPARE(extractionRequests().size(), 2);
        QVERIFY(m_vm->memoryBackfillCancelRequested());

        m_server->script("POST", tavoPath, {factsReply({})});
        m_vm->setSelectedModel("tavo-model");
        m_vm->setConversations({chatSaying("four")});
        m_vm->startMemoryBackfill();
        QVERIFY(!m_vm->memoryBackfillCancelRequested());
        QVERIFY(QTest::qWaitFor([this] { return !m_vm->isBackfillingMemory(); }, 5000));
        QCOMPARE(statusOf(*m_vm), QStringLiteral("Done \u2014 reviewed 1 chat, learned 0 new facts."));
    }
};

OVRI_TEST(MemoryViewModelTest);
#include "tst_memoryviewmodel.moc"

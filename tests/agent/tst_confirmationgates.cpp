/*
 * Tests the gates that let a run, a service call or a computer action through at once or hold it
 * until the user answers. A test starts a gate as a coroutine, checks the pending request it
 * publishes, responds, and waits for the answer to arrive through the event loop. Consent has two
 * sources: the always-allow switch, which covers runs and service calls, and approvals per chat,
 * kept in the settings under one key for runs and another for computer actions. Reading those keys
 * directly shows whether an answer was remembered. A gate left waiting is answered or denied
 * before its App is destroyed.
 */
#include "agent/ConfirmationGates.h"
#include "app/AlwaysAllowStore.h"
#include "mcp/MCPServerDefinition.h"
#include "support/TestEnvironment.h"
#include "support/TestMain.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {

// The raw settings keys of the two approval lists. The tests check for their absence, which is
// stricter than asking whether one chat is approved.
const QString runKey = QStringLiteral("approved_run_conversations");
const QString desktopKey = QStringLiteral("approved_desktop_conversations");
const MCPServerDefinition github{"github", "GitHub", "github"};

// The settings, the switch and the gates of one application run; a new App on the same environment is a
// restart.
struct App {
    explicit App(const TestEnvironment &environment)
        : defaults(environment.openDefaults()), alwaysAllow(*defaults), gates(*defaults, alwaysAllow)
    {
    }
    // Must stay the first member: the store and the gates are built from *defaults, members are
    // constructed in this order and destroyed in reverse, so the settings outlive both.
    std::unique_ptr<UserDefaults> defaults;
    AlwaysAllowStore alwaysAllow;
    ConfirmationGates gates;
};

} // namespace

class ConfirmationGatesTest : public QObject {
    Q_OBJECT

    // Starts a gate and lets it run until it waits or answers; the answer lands in the returned slot.
    template <typename T>
    std::shared_ptr<std::optional<T>> start(QCoro::Task<T> gate)
    {
        // The slot is shared because the answer may arrive long after start() has returned; the
        // callback keeps its own reference to it.
        auto answer = std::make_shared<std::optional<T>>();
        QCoro::connect(std::move(gate), this, [answer](T value) { *answer = value; });
        // Gives a gate that needs no consent the chance to deliver, so its slot is filled on
        // return. An empty slot means the gate is still waiting.
        QCoreApplication::processEvents();
        return answer;
    }

    template <typename T>
    static bool settled(const std::shared_ptr<std::optional<T>> &answer)
    {
        QTest::qWait(20); // a waiting gate would have had every chance to answer by now
        return answer->has_value();
    }

private slots:
    void switchNeverWrittenLetsRunsAndServiceCallsThrough()
    {
        TestEnvironment environment;
        App app(environment);
        const QUuid chat = QUuid::createUuid();
        // value_or(false) makes a gate that still waits fail the comparison like a denied one, so
        // true here means allowed without a question.
        QCOMPARE(start(app.gates.confirmRunIfNeeded("main.py", chat))->value_or(false), true);
        QCOMPARE(start(app.gates.confirmMCPCallIfNeeded(github, "create_issue", "{}"))->value_or(false), true);
        QCOMPARE(app.gates.pendingRunConfirmation(), std::nullopt);
        // Being let through by the switch is not recorded as an approval of the chat.
        QVERIFY(!app.defaults->contains(runKey));
    }

    void runWaitsUntilAnswered()
    {
        TestEnvironment environment;
        App app(environment);
        app.alwaysAllow.setEnabled(false);
        QSignalSpy changes(&app.gates, &ConfirmationGates::pendingRunConfirmationChanged);

        auto answer = start(app.gates.confirmRunIfNeeded("main.py", QUuid::createUuid()));
        QVERIFY(!settled(answer));
        QCOMPARE(app.gates.pendingRunConfirmation(), QString("main.py"));
        // Turning the switch on does not answer a request that already waits.
        app.alwaysAllow.setEnabled(true);
        QVERIFY(!settled(answer));

        app.gates.respondToRunConfirmation(true);
        QTRY_COMPARE(*answer, std::optional<bool>(true));
        QCOMPARE(app.gates.pendingRunConfirmation(), std::nullopt);
        // One change when the request appears and one when it is answered; flipping the switch in
        // between adds none.
        QCOMPARE(changes.count(), 2);
    }

    void allowForThisChatSurvivesRestartForThatChatOnly()
    {
        TestEnvironment environment;
        const QUuid a = QUuid::createUuid();
        const QUuid b = QUuid::createUuid();
        {
            // The inner scope ends the first App before the second one opens the same environment,
            // so only what was stored can carry over.
            App app(environment);
            app.alwaysAllow.setEnabled(false);
            auto answer = start(app.gates.confirmRunIfNeeded("main.py", a));
            app.gates.respondToRunConfirmation(true);
            QTRY_COMPARE(*answer, std::optional<bool>(true));
            const QJsonArray stored = QJsonDocument::fromJson(app.defaults->data(runKey)).array();
            // The stored format is part of the contract: a JSON array of upper-case UUIDs without
            // braces. Another spelling would no longer match approvals already saved.
            QCOMPARE(stored, QJsonArray{a.toString(QUuid::WithoutBraces).toUpper()});
        }
        App restarted(environment);
        QVERIFY(!restarted.alwaysAllow.isEnabled());
        // Turning the switch on and off again must not wipe the approvals given chat by chat.
        restarted.alwaysAllow.setEnabled(true);
        restarted.alwaysAllow.setEnabled(false);
        QCOMPARE(start(restarted.gates.confirmRunIfNeeded("main.py", a))->value_or(false), true);
        QCOMPARE(restarted.gates.pendingRunConfirmation(), std::nullopt);

        // Same file name but another chat: the approval belongs to the conversation, not to the
        // file.
        auto other = start(restarted.gates.confirmRunIfNeeded("main.py", b));
        QVERIFY(!settled(other));
        // The computer approval of the same chat is separate.
        auto desktop = start(restarted.gates.confirmDesktopCallIfNeeded(DesktopTool::trash_item, {{"path", "x"}}, a));
        QVERIFY(!settled(desktop));
        // Ends both open gates, so no coroutine is still waiting on this App when it goes out of
        // scope.
        restarted.gates.denyWaitingConfirmations();
        QTRY_VERIFY(other->has_value() && desktop->has_value());
    }

    void denyingStoresNothing()
    {
        TestEnvironment environment;
        App app(environment);
        app.alwaysAllow.setEnabled(false);
        const QUuid chat = QUuid::createUuid();
        auto first = start(app.gates.confirmRunIfNeeded("a.py", chat));
        app.gates.respondToRunConfirmation(false);
        QTRY_COMPARE(*first, std::optional<bool>(false));
        QVERIFY(!app.defaults->contains(runKey));
        // Same chat and same file as just denied: a denial holds for one request and is not
        // remembered, so the question comes back.
        auto second = start(app.gates.confirmRunIfNeeded("a.py", chat));
        QVERIFY(!settled(second));
        QCOMPARE(app.gates.pendingRunConfirmation(), QString("a.py"));
        app.gates.respondToRunConfirmation(false);
        QTRY_VERIFY(second->has_value());
    }

    void answersWhileNothingWaitsChangeNothing()
    {
        TestEnvironment environment;
        App app(environment);
        app.alwaysAllow.setEnabled(false);
        const QUuid chat = QUuid::createUuid();
        // Answers given before any request must be dropped. If the early true were kept, the
        // request below would end as allowed.
        app.gates.respondToRunConfirmation(true);
        app.gates.respondToDesktopCallConfirmation(DesktopConfirmDecision::allowAll);
        QVERIFY(!app.defaults->contains(runKey) && !app.defaults->contains(desktopKey));

        auto answer = start(app.gates.confirmRunIfNeeded("a.py", chat));
        app.gates.respondToRunConfirmation(false);
        // The first answer wins. This true must neither overturn the denial nor store an approval
        // for the chat, even though the waiting code may not have resumed yet.
        app.gates.respondToRunConfirmation(true); // a second press on the dialog
        QTRY_COMPARE(*answer, std::optional<bool>(false));
        QVERIFY(!app.defaults->contains(runKey));
    }

    void newerRequestReplacesWaitingOne()
    {
        TestEnvironment environment;
        App app(environment);
        app.alwaysAllow.setEnabled(false);
        auto stale = start(app.gates.confirmRunIfNeeded("old.py", QUuid::createUuid()));
        // There is one slot for a waiting run, so the second request takes it over from the first
        // while that one is still unanswered.
        auto fresh = start(app.gates.confirmRunIfNeeded("new.py", QUuid::createUuid()));
        // The older request ends as denied and leaves the newer one on show.
        QTRY_COMPARE(*stale, std::optional<bool>(false));
        // The older gate finishes after the newer request is already on show, so its clean-up must
        // not clear a request that isn't its own.
        QCOMPARE(app.gates.pendingRunConfirmation(), QString("new.py"));
        QVERIFY(!fresh->has_value());

        app.gates.respondToRunConfirmation(true);
        QTRY_COMPARE(*fresh, std::optional<bool>(true));
        QCOMPARE(app.gates.pendingRunConfirmation(), std::nullopt);
    }

    void stopDeniesEveryWaitingGate()
    {
        TestEnvironment environment;
        App app(environment);
        app.alwaysAllow.setEnabled(false);
        const QUuid chat = QUuid::createUuid();
        auto run = start(app.gates.confirmRunIfNeeded("a.py", chat));
        auto call = start(app.gates.confirmMCPCallIfNeeded(github, "create_issue", "{\"title\": \"x\"}"));
        // The three kinds wait side by side, each with its own pending request; only requests of
        // the same kind replace one another.
        auto action = start(app.gates.confirmDesktopCallIfNeeded(DesktopTool::run_shell, {{"command", "ls"}}, chat));
        // The prompt shows the server's display name "GitHub", not its id "github", and the
        // arguments exactly as passed in.
        QCOMPARE(app.gates.pendingMCPCallConfirmation(), (PendingMCPCall{"GitHub", "create_issue", "{\"title\": \"x\"}"}));
        QCOMPARE(app.gates.pendingDesktopCallConfirmation(), (PendingDesktopCall{"Run: ls", "ls"}));

        app.gates.denyWaitingConfirmations();
        QTRY_VERIFY(run->has_value() && call->has_value() && action->has_value());
        // The first star reaches the shared slot, the second the optional inside it, which the
        // line above has shown to be filled.
        QCOMPARE(**run, false);
        QCOMPARE(**call, false);
        QCOMPARE(**action, false);
        QCOMPARE(app.gates.pendingRunConfirmation(), std::nullopt);
        QCOMPARE(app.gates.pendingMCPCallConfirmation(), std::nullopt);
        QCOMPARE(app.gates.pendingDesktopCallConfirmation(), std::nullopt);
        QVERIFY(!app.defaults->contains(runKey) && !app.defaults->contains(desktopKey));
    }

    void everyServiceCallAsksWhileTheSwitchIsOff()
    {
        TestEnvironment environment;
        App app(environment);
        app.alwaysAllow.setEnabled(false);
        // Both rounds make the identical call. The gate takes no chat id, so an allow has nothing
        // to be remembered under, and the second round must wait again.
        for (int round = 0; round < 2; ++round) {
            auto answer = start(app.gates.confirmMCPCallIfNeeded(github, "create_issue", "{}"));
            QVERIFY(!settled(answer));
            app.gates.respondToMCPCallConfirmation(true);
            QTRY_COMPARE(*answer, std::optional<bool>(true));
        }
    }

    void computerControlAsksWhateverTheSwitchSays()
    {
        TestEnvironment environment;
        App app(environment); // switch on, never written
        const QUuid chat = QUuid::createUuid();
        // Listing only reads, so it passes without a prompt and without an approval, even with no
        // arguments.
        QCOMPARE(start(app.gates.confirmDesktopCallIfNeeded(DesktopTool::list_directory, {}, chat))->value_or(false), true);
        QCOMPARE(app.gates.pendingDesktopCallConfirmation(), std::nullopt);

        // The switch is on here and would let a run through, yet a shell command still has to
        // wait.
        auto once = start(app.gates.confirmDesktopCallIfNeeded(DesktopTool::run_shell, {{"command", "ls"}}, chat));
        QVERIFY(!settled(once));
        app.gates.respondToDesktopCallConfirmation(DesktopConfirmDecision::allowOnce);
        QTRY_COMPARE(*once, std::optional<bool>(true));
        // Allow once answers this request only; the next action in the same chat asks again.
        QVERIFY(!app.defaults->contains(desktopKey));

        auto all = start(app.gates.confirmDesktopCallIfNeeded(DesktopTool::trash_item, {{"path", "x"}}, chat));
        QVERIFY(!settled(all));
        app.gates.respondToDesktopCallConfirmation(DesktopConfirmDecision::allowAll);
        QTRY_COMPARE(*all, std::optional<bool>(true));
        // Allow all covers the chat and not the tool: consent given for trash_item also lets
        // run_applescript through.
        QCOMPARE(start(app.gates.confirmDesktopCallIfNeeded(DesktopTool::run_applescript, {}, chat))->value_or(false), true);
        // The computer approval does not approve runs.
        app.alwaysAllow.setEnabled(false);
        // The switch has to be off for this check, or the run would pass because of it and prove
        // nothing about the approval.
        auto run = start(app.gates.confirmRunIfNeeded("a.py", chat));
        QVERIFY(!settled(run));
        app.gates.denyWaitingConfirmations();
        QTRY_VERIFY(run->has_value());
    }

    void deletedChatsForgetTheirApprovals()
    {
        TestEnvironment environment;
        App app(environment);
        const QUuid a = QUuid::createUuid();
        const QUuid b = QUuid::createUuid();
        ApprovedConversations &approvals = app.gates.approvals();
        for (const QUuid &chat : {a, b}) {
            approvals.add(ApprovedConversations::Kind::run, chat);
            approvals.add(ApprovedConversations::Kind::desktop, chat);
        }
        // One call drops the chat from both lists, runs and computer actions, and leaves b alone.
        approvals.forget({a});
        QVERIFY(!approvals.contains(ApprovedConversations::Kind::run, a));
        QVERIFY(!approvals.contains(ApprovedConversations::Kind::desktop, a));
        QVERIFY(approvals.contains(ApprovedConversations::Kind::run, b));
        approvals.forgetAll();
        QVERIFY(!approvals.contains(ApprovedConversations::Kind::desktop, b));
        // Once the last approval is gone the keys themselves are removed; no empty array stays
        // behind.
        QVERIFY(!app.defaults->contains(runKey) && !app.defaults->contains(desktopKey));
    }

    void unreadableApprovalsAskAgain_data()
    {
        // Each row fails at a different depth: no JSON at all, JSON that isn't an array, an array
        // of strings that aren't ids, and an array without strings.
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("not JSON") << QByteArray("garbage");
        QTest::newRow("an object") << QByteArray(R"({"id": "x"})");
        QTest::newRow("not UUIDs") << QByteArray(R"(["hello"])");
        QTest::newRow("numbers") << QByteArray("[1, 2]");
    }

    void unreadableApprovalsAskAgain()
    {
        QFETCH(QByteArray, stored);
        TestEnvironment environment;
        App app(environment);
        app.alwaysAllow.setEnabled(false);
        app.defaults->setData(runKey, stored);
        auto answer = start(app.gates.confirmRunIfNeeded("a.py", QUuid::createUuid()));
        // Unreadable data counts as no approval, so the gate falls back to asking instead of
        // letting the run through.
        QVERIFY(!settled(answer));
        app.gates.respondToRunConfirmation(false);
        QTRY_VERIFY(answer->has_value());
    }

    void withoutAConversationAnAllowRecordsNothing()
    {
        TestEnvironment environment;
        App app(environment);
        app.alwaysAllow.setEnabled(false);
        // Without a conversation there is no id to store the approval under, so the allow holds
        // for this run alone.
        auto answer = start(app.gates.confirmRunIfNeeded("a.py", std::nullopt));
        app.gates.respondToRunConfirmation(true);
        QTRY_COMPARE(*answer, std::optional<bool>(true));
        QVERIFY(!app.defaults->contains(runKey));
    }
};
OVRI_TEST(ConfirmationGatesTest);

#include "tst_confirmationgates.moc"

#include "app/AlwaysAllowStore.h"
#include "core/MakerServices.h"
#include "platform/SecretServiceCredentialStore.h"
#include "providers/CustomProviderConfig.h"
#include "providers/CustomProviderStore.h"
#include "support/OpenAIStreamEvents.h"
#include "support/ScopedEnvironment.h"
#include "support/ScriptedHttpServer.h"
#include "support/SecretTool.h"
#include "support/TestEnvironment.h"
#include "support/TestMain.h"
#include "views/AccessibilityBus.h"
#include "views/DesktopSession.h"
#include "views/InspectedOvri.h"
#include "views/ViewTreeQueries.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <functional>

namespace {

const QString completionsPath = QStringLiteral("/v1/chat/completions");

QString fenced(const QString &info, const QString &body = {})
{
    return "```" + info + "\n" + body + "```\n";
}

// A reply that shows a program, writes it into the chat's files and runs it.
const QStringList replyThatRunsAProgram{
    "Here is the sum:\n\n",
    fenced("python", "print(sum(range(10)))\n"),
    "\nSaving it and running it:\n\n",
    fenced("python path=sum.py", "print(sum(range(10)))\n"),
    fenced("ovri:run path=sum.py"),
};

// A streamed reply that says `pieces` and ends, a few milliseconds between pieces.
ScriptedResponse streamedReply(const QStringList &pieces)
{
    ScriptedResponse reply = ScriptedResponse::eventStream({});
    reply.pieces = {};
    for (const QString &piece : pieces)
        reply.pieces << openAIStreamEvents({piece});
    reply.pieces << "data: [DONE]\n\n";
    reply.pause = std::chrono::milliseconds(20);
    return reply;
}

// A streamed reply that says `pieces` and then stays open without another word.
ScriptedResponse unfinishedReply(const QStringList &pieces)
{
    ScriptedResponse reply = ScriptedResponse::eventStream(openAIStreamEvents(pieces));
    reply.ending = ScriptedResponse::Ending::KeepOpen;
    return reply;
}

// A reply of every kind of prose, its last line still to come when the stream stays open.
const QStringList replyOfEveryKind{
    "# Tides of the bay\n\n",
    "The moon pulls the water ",
    "twice a day.\n\n",
    "- High tide floods the flats\n",
    "- Low tide shows the sand\n\n",
    "| Place | Height |\n|---|---|\n| Harbour | 3 m |\n| Inlet | 1 m |\n\n",
    "> Mind the currents near the rocks.\n\n",
    "```python\nprint(\"low tide\")\n",
    "print(\"high tide\")\n```\n\n",
};

// What a screen reader reads of that reply's prose, in reading order, "role: text"; one line per node (the
// quote is a paragraph: the bus knows no role for it).
const QStringList replyOfEveryKindReadOut{
    "heading: Tides of the bay",
    "paragraph: The moon pulls the water twice a day.",
    "list item: High tide floods the flats",
    "list item: Low tide shows the sand",
    "table column header: Place",
    "table column header: Height",
    "table cell: Harbour",
    "table cell: 3 m",
    "table cell: Inlet",
    "table cell: 1 m",
    "paragraph: Mind the currents near the rocks.",
};

// The lines of `readOut` that a screen reader reads of the reply's prose (its headings, paragraphs, list
// items and table cells), in order from the reply's first line on.
QStringList proseOf(const QStringList &readOut)
{
    QStringList prose;
    for (const QString &line : readOut.mid(readOut.indexOf(replyOfEveryKindReadOut.first())))
        for (const char *role : {"heading: ", "paragraph: ", "list item: ", "table column header: ", "table cell: "})
            if (line.startsWith(QLatin1String(role)))
                prose << line;
    return prose;
}

QList<RecordedRequest> completionRequests(const ScriptedHttpServer &server, const QString &path = completionsPath)
{
    QList<RecordedRequest> found;
    for (const RecordedRequest &request : server.requests())
        if (request.method == "POST" && request.path() == path)
            found << request;
    return found;
}

} // namespace

// The real program on a desktop with a window manager, driven with the pointer and the keyboard and read
// through its view inspector: a chat with a custom provider on the scripted server, from the first message
// to a program the model ran, and a new user who connects that provider from the settings.
class MainRoadTest : public QObject {
    Q_OBJECT
    DesktopSession *desktop = nullptr;
    QJsonArray shown; // the last snapshot a wait took
    // The program reads the maker's services' addresses from the settings each test gives it: addresses in
    // its environment (the test command's) would win over them, so they are blank (unset) meanwhile.
    const ScopedEnvironment tavoFromSettings{"OVRI_TAVO_BASE_URL", ""};
    const ScopedEnvironment searchFromSettings{"OVRI_SEARCH_BASE_URL", ""};
    const ScopedEnvironment updateFromSettings{"OVRI_UPDATE_BASE_URL", ""};

    // Waits until what the program shows satisfies `holds` (it gets each snapshot); `shown` then keeps the
    // snapshot that did.
    template <typename Condition>
    bool waitUntil(const InspectedOvri &ovri, Condition holds, int timeoutMs = 30000)
    {
        return QTest::qWaitFor([&] {
            shown = ovri.snapshot();
            return !shown.isEmpty() && holds(shown);
        }, timeoutMs);
    }

    // Waits for the entry named `objectName` (the first one whose accessible name or text contains `saying`
    // when that is given) to be enabled and still for a while (no longer moving with an animation, which
    // takes less than a fifth of a second), and clicks its centre.
    bool click(const InspectedOvri &ovri, const QString &objectName, const QString &saying = {})
    {
        QJsonObject target;
        QRect place;
        QElapsedTimer stillFor;
        const bool found = waitUntil(ovri, [&](const QJsonArray &tree) {
            target = {};
            for (const QJsonObject &entry : ViewTree::all(tree, objectName)) {
                if (saying.isEmpty() || entry.value("name").toString().contains(saying)
                    || ViewTree::text(entry).contains(saying)) {
                    target = entry;
                    break;
                }
            }
            if (target.isEmpty() || ViewTree::rect(target) != place) {
                place = ViewTree::rect(target);
                stillFor.start();
            }
            return target.value("enabled").toBool() && stillFor.elapsed() >= 400;
        });
        if (found)
            desktop->click(place.center(), place.center());
        return found;
    }

    // Presses the lower end of the open sheet's scroll bar, which scrolls the sheet to its end.
    bool scrollSheetToItsEnd(const InspectedOvri &ovri)
    {
        QRect bar;
        if (!waitUntil(ovri, [&](const QJsonArray &tree) {
                bar = ViewTree::rect(ViewTree::first(tree, "sheetScrollBar"));
                return !bar.isEmpty();
            }))
            return false;
        const QPoint end(bar.center().x(), bar.bottom() - 4);
        desktop->click(end, end);
        return true;
    }

    // Clicks into the field named `objectName`, waits until it has the keyboard focus and types `text` (over
    // all it held, with `replacing`).
    bool typeInto(const InspectedOvri &ovri, const QString &objectName, const QString &text, bool replacing = false)
    {
        if (!click(ovri, objectName) || !waitUntil(ovri, [&](const QJsonArray &tree) {
                return ViewTree::first(tree, objectName).value("focused").toBool();
            }))
            return false;
        if (replacing)
            desktop->xdotool({"key", "--clearmodifiers", "ctrl+a"});
        desktop->xdotool({"type", "--delay", "20", text});
        return true;
    }

    // Types `message` into the message field and presses Return once the field holds it.
    bool send(const InspectedOvri &ovri, const QString &message)
    {
        if (!typeInto(ovri, "messageEditor", message) || !waitUntil(ovri, [&](const QJsonArray &tree) {
                return ViewTree::first(tree, "messageEditor").value("text").toString() == message;
            }))
            return false;
        desktop->xdotool({"key", "--clearmodifiers", "Return"});
        return true;
    }

    // The text the transcript shows now.
    static QString transcriptText(const QJsonArray &tree) { return ViewTree::text(ViewTree::first(tree, "transcript")); }

    static bool generating(const QJsonArray &tree)
    {
        return ViewTree::first(tree, "composerPrimaryButton").value("text").toString() == u"Stop";
    }

    // Points the maker's own services at `server`, so the program never reaches for the network.
    static void keepMakerServicesOn(UserDefaults &defaults, const ScriptedHttpServer &server)
    {
        for (auto service : {MakerServices::Service::Tavo, MakerServices::Service::Search, MakerServices::Service::Update})
            defaults.setValue(MakerServices::settingKey(service), server.url("/maker").toString());
    }

    // Stores a custom provider connection on `server` offering `modelId`, its key in the session's keyring,
    // with `modelId` chosen and tools asking before they run. The connection's key account, to remove after.
    static QString seedProvider(UserDefaults &defaults, const ScriptedHttpServer &server, const QString &modelId)
    {
        CustomProviderConfig config;
        config.id = QUuid::createUuid();
        config.baseURL = server.url("/v1").toString();
        config.modelIDs = {modelId};
        config.createdAt = QDateTime::currentDateTimeUtc();
        config.customName = "Scripted";
        defaults.setData(CustomProviderStore::storageKey,
                         QJsonDocument(QJsonArray{toJson(config)}).toJson(QJsonDocument::Compact));
        defaults.setValue("selected_model_id", modelId);
        defaults.setValue(AlwaysAllowStore::defaultsKey, false);
        SecretServiceCredentialStore().write(customProviderKeyAccount(config.id), "sk-scripted");
        return customProviderKeyAccount(config.id);
    }

private slots:
    void initTestCase()
    {
        if (!DesktopSession::available())
            QSKIP("needs Xvfb, openbox and xdotool (scripts/setup installs them)");
        desktop = &DesktopSession::shared();
        QVERIFY(desktop->isRunning());
    }

    void aReplyRunsItsProgramOnceAllowedAndAnotherChatLeavesAStreamAsItWas()
    {
        REQUIRE_PRIVATE_KEYRING(); // the connection's key is read from the session's keyring
        TestEnvironment env;
        ScriptedHttpServer server;
        QString keyAccount;
        server.script("POST", completionsPath,
                      {streamedReply(replyThatRunsAProgram),
                       streamedReply({"The program printed 45, ", "the sum of 0 to 9."}),
                       unfinishedReply({"Counting slowly: one, ", "two, "})});
        {
            auto defaults = env.openDefaults();
            keepMakerServicesOn(*defaults, server);
            keyAccount = seedProvider(*defaults, server, "scripted-model");
        }
        const auto removeKey = qScopeGuard([&] { SecretServiceCredentialStore().remove(keyAccount); });
        InspectedOvri ovri(*desktop, env.root());

        QVERIFY(send(ovri, "Add the numbers below ten"));
        // The reply streams in with the program as code, its file and the run step.
        QVERIFY(waitUntil(ovri, [](const QJsonArray &tree) {
            return ViewTree::text(ViewTree::first(tree, "codeBlock")).contains("print(sum(range(10)))")
                && !ViewTree::first(tree, "workspaceFileCard").isEmpty()
                && ViewTree::first(tree, "toolActionChip").value("name").toString() == u"Run sum.py";
        }));
        // Nothing runs before the user says so.
        QVERIFY(waitUntil(ovri, [](const QJsonArray &tree) {
            return ViewTree::text(ViewTree::first(tree, "confirmationCard")).contains("sum.py");
        }));
        QCOMPARE(completionRequests(server).size(), 1);
        QVERIFY(click(ovri, "allowButton", "Allow for This Chat"));

        // The program ran with the real interpreter: its output is in the results and the next round's reply
        // follows them.
        QVERIFY(waitUntil(ovri, [](const QJsonArray &tree) {
            return ViewTree::first(tree, "confirmationCard").isEmpty()
                && ViewTree::text(ViewTree::first(tree, "toolResultsCard")).contains("run sum.py  ·  exit code: 0")
                && transcriptText(tree).contains("The program printed 45, the sum of 0 to 9.") && !generating(tree);
        }, 60000));
        QVERIFY(click(ovri, "toolResultsHeader"));
        QVERIFY(waitUntil(ovri, [](const QJsonArray &tree) {
            return ViewTree::text(ViewTree::first(tree, "toolResultsFullText")).contains("output:\n45");
        }));
        QCOMPARE(completionRequests(server).size(), 2);
        QVERIFY(completionRequests(server).last().body.contains("output:\\n45"));

        // A second chat opened while a reply streams: the first keeps the words that had come, and neither
        // goes on generating.
        QVERIFY(send(ovri, "Count slowly"));
        QVERIFY(waitUntil(ovri, [](const QJsonArray &tree) {
            return transcriptText(tree).contains("Counting slowly: one, two,") && generating(tree);
        }));
        QVERIFY(click(ovri, "newChatRow"));
        QVERIFY(waitUntil(ovri, [](const QJsonArray &tree) {
            return !ViewTree::first(tree, "emptyStateGreeting").isEmpty() && !generating(tree);
        }));
        QVERIFY(click(ovri, "conversationRow", "Add the numbers below ten"));
        QVERIFY(waitUntil(ovri, [](const QJsonArray &tree) {
            return transcriptText(tree).contains("Counting slowly: one, two,") && !generating(tree);
        }));
        QCOMPARE(completionRequests(server).size(), 3);
    }

    // What the program shows a screen reader reads through the desktop's accessibility bus: a streamed
    // reply's headings, paragraphs, list items, table cells and code with their roles and texts, in reading
    // order, while it streams and after a relaunch.
    void aScreenReaderReadsAReplyWhileItStreamsAndAfterARelaunch()
    {
        REQUIRE_PRIVATE_KEYRING();
        QVERIFY2(AccessibilityBus::isRunning(), "scripts/run-tests starts the accessibility bus");
        TestEnvironment env;
        ScriptedHttpServer server;
        QString keyAccount;
        server.script("POST", completionsPath, {unfinishedReply(replyOfEveryKind)});
        {
            auto defaults = env.openDefaults();
            keepMakerServicesOn(*defaults, server);
            keyAccount = seedProvider(*defaults, server, "scripted-model");
        }
        const auto removeKey = qScopeGuard([&] { SecretServiceCredentialStore().remove(keyAccount); });
        const QProcessEnvironment readable = AccessibilityBus::readableEnvironment(desktop->environment());
        QStringList readOut;
        // The code is read as one text named by its language, its lines as written (ended as lines or as
        // paragraphs, by whichever item shows it).
        const auto codeOf = [](const QJsonObject &tree) {
            QStringList code;
            for (const QJsonObject &node : AccessibilityBus::all(tree, [](const QJsonObject &node) {
                     return AccessibilityBus::isShowing(node) && node.value("name").toString() == u"python code";
                 }))
                code << node.value("role").toString() + ": " + node.value("text").toString().replace(QChar::ParagraphSeparator, '\n');
            return code;
        };
        const QStringList codeReadOut{"label: print(\"low tide\")\nprint(\"high tide\")\n"};
        const auto readsTheReply = [&](qint64 pid) {
            return QTest::qWaitFor([&] {
                const QJsonObject tree = AccessibilityBus::treeOf(pid);
                readOut = AccessibilityBus::readOut(tree) << codeOf(tree);
                return proseOf(readOut) == replyOfEveryKindReadOut && codeOf(tree) == codeReadOut;
            }, 60000);
        };
        {
            InspectedOvri ovri(readable, env.root());
            QVERIFY(send(ovri, "Tell me of the tides"));
            QVERIFY2(readsTheReply(ovri.processId()), qPrintable(readOut.join('\n')));
            QVERIFY(waitUntil(ovri, generating)); // still streaming
            const QJsonObject tree = AccessibilityBus::treeOf(ovri.processId());
            const QList<QJsonObject> headings = AccessibilityBus::all(tree, [](const QJsonObject &node) {
                return node.value("role").toString() == u"heading" && node.value("name").toString() == u"Tides of the bay";
            });
            QCOMPARE(headings.size(), 1);
            QCOMPARE(headings.first().value("description").toString(), QString("Level 1"));
            QCOMPARE(headings.first().value("text").toString(), QString("Tides of the bay"));
            const QList<QJsonObject> quotes = AccessibilityBus::all(tree, [](const QJsonObject &node) {
                return node.value("description").toString() == u"Quote";
            });
            QCOMPARE(quotes.size(), 1);
            QCOMPARE(quotes.first().value("name").toString(), QString("Mind the currents near the rocks."));
            QCOMPARE(AccessibilityBus::withRole(tree, "table").size(), 1);
            QCOMPARE(AccessibilityBus::withRole(AccessibilityBus::withRole(tree, "table").first(), "table row").size(), 3);
            QVERIFY(click(ovri, "composerPrimaryButton", "Stop"));
            QVERIFY(waitUntil(ovri, [](const QJsonArray &shown) { return !generating(shown); }));
        }
        InspectedOvri ovri(readable, env.root());
        QVERIFY(click(ovri, "conversationRow", "Tell me of the tides"));
        QVERIFY2(readsTheReply(ovri.processId()), qPrintable(readOut.join('\n')));
        // Under the finished reply, its actions are buttons named by what they do.
        QStringList buttons;
        for (const QJsonObject &node : AccessibilityBus::withRole(AccessibilityBus::treeOf(ovri.processId()), "push button"))
            buttons << node.value("name").toString();
        for (const QString action : {"Copy", "Good response", "Bad response", "Regenerate"})
            QVERIFY2(buttons.contains(action), qPrintable(buttons.join(", ")));
    }

    // Each dialog and sheet a screen reader meets is one dialog named by the title it shows (no unnamed one
    // around it), its fields by their labels (the API key fields too), nothing beside it showing, and only
    // what has the keys focused.
    void aScreenReaderHearsEachDialogByItsTitleAndNothingBesideIt()
    {
        REQUIRE_PRIVATE_KEYRING();
        QVERIFY2(AccessibilityBus::isRunning(), "scripts/run-tests starts the accessibility bus");
        TestEnvironment env;
        ScriptedHttpServer server;
        QString keyAccount;
        server.script("POST", completionsPath, {streamedReply({"Low tide ", "at noon."})});
        {
            auto defaults = env.openDefaults();
            keepMakerServicesOn(*defaults, server);
            keyAccount = seedProvider(*defaults, server, "scripted-model");
        }
        const auto removeKey = qScopeGuard([&] { SecretServiceCredentialStore().remove(keyAccount); });
        InspectedOvri ovri(AccessibilityBus::readableEnvironment(desktop->environment()), env.root());
        QVERIFY(send(ovri, "When is low tide"));
        QVERIFY(waitUntil(ovri, [](const QJsonArray &tree) {
            return transcriptText(tree).contains("Low tide at noon.") && !generating(tree);
        }));

        // Waits until the only showing dialog is `title`, holding a node `role: name` when one is given, with
        // nothing beside it unless `besideToo` (the share sheet lies over the chat alone); `read` keeps what a
        // screen reader reads meanwhile.
        QStringList read;
        const auto hears = [&](const QString &title, const QString &role = {}, const QString &name = {},
                               bool besideToo = false) {
            return QTest::qWaitFor([&] {
                const QJsonObject tree = AccessibilityBus::treeOf(ovri.processId());
                const QList<QJsonObject> dialogs = AccessibilityBus::showingDialogs(tree);
                QStringList focused;
                for (const QJsonObject &node : AccessibilityBus::all(tree, [](const QJsonObject &node) {
                         return AccessibilityBus::hasState(node, "focused");
                     }))
                    focused << node.value("role").toString() + ": " + node.value("name").toString();
                read = QStringList{"dialogs:"};
                for (const QJsonObject &dialog : dialogs)
                    read << "  " + dialog.value("name").toString();
                read << "focused:" << focused;
                if (dialogs.size() != 1)
                    return false;
                const QStringList beside = AccessibilityBus::controlsShowingBeside(tree, dialogs.first());
                read << "beside:" << beside;
                const bool holds = role.isEmpty() || !AccessibilityBus::all(dialogs.first(), [&](const QJsonObject &node) {
                    return node.value("role").toString() == role && node.value("name").toString() == name;
                }).isEmpty();
                return dialogs.first().value("name").toString() == title && holds && (besideToo || beside.isEmpty())
                    && focused.size() == 1 && focused.first() != u"dialog: ";
            }, 60000);
        };
        const auto escape = [&] { desktop->xdotool({"key", "--clearmodifiers", "Escape"}); };

        QVERIFY(click(ovri, "shareButton"));
        QVERIFY2(hears("When is low tide", {}, {}, true), qPrintable(read.join('\n')));
        QVERIFY(click(ovri, "exportMarkdownTarget"));
        QVERIFY2(hears("Export Markdown"), qPrintable(read.join('\n')));
        escape();
        QVERIFY2(hears("When is low tide", {}, {}, true), qPrintable(read.join('\n')));
        escape();

        QVERIFY(click(ovri, "settingsRow"));
        QVERIFY2(hears("Settings"), qPrintable(read.join('\n')));
        QVERIFY(click(ovri, "addCustomProviderButton"));
        QVERIFY2(hears("Add Custom Provider", "password text", "API key"), qPrintable(read.join('\n')));
        escape();
        QVERIFY2(hears("Settings"), qPrintable(read.join('\n')));
        QVERIFY(click(ovri, "settingsRow_imageProviders"));
        QVERIFY(click(ovri, "addImageConnectionCard"));
        QVERIFY2(hears("Add Image Connection", "password text", "API Key"), qPrintable(read.join('\n')));
    }

    // Through the desktop's accessibility bus: each question and each reply is a group of its own, named,
    // holding its text and controls; a numbered item is read number first; a link is a link, reached by the
    // keys and opened by Return; a field reads what was typed in it and is named, in the palette, the rename
    // dialog and Qt's own save dialog, whose button up a folder is named too.
    void aScreenReaderHearsEachMessageAsAGroupItsLinksAndWhatWasTyped()
    {
        REQUIRE_PRIVATE_KEYRING();
        QVERIFY2(AccessibilityBus::isRunning(), "scripts/run-tests starts the accessibility bus");
        TestEnvironment env;
        ScriptedHttpServer server;
        QString keyAccount;
        server.script("POST", completionsPath,
                      {streamedReply({"Two steps:\n\n", "1. Read [the tide table](https://example.com/tides)\n", "2. Walk out at noon\n"})});
        {
            auto defaults = env.openDefaults();
            keepMakerServicesOn(*defaults, server);
            keyAccount = seedProvider(*defaults, server, "scripted-model");
        }
        const auto removeKey = qScopeGuard([&] { SecretServiceCredentialStore().remove(keyAccount); });
        // The desktop's opener of addresses, in place of a browser: it notes what it is asked to open.
        QTemporaryDir opener;
        const QString opened = opener.filePath("opened");
        {
            QFile script(opener.filePath("xdg-open"));
            QVERIFY(script.open(QIODevice::WriteOnly));
            script.write("#!/bin/sh\necho \"$1\" >> '" + opened.toUtf8() + "'\n");
            script.close();
            QVERIFY(script.setPermissions(script.permissions() | QFile::ExeOwner));
        }
        QProcessEnvironment environment = AccessibilityBus::readableEnvironment(desktop->environment());
        environment.insert("PATH", opener.path() + ":" + environment.value("PATH"));
        InspectedOvri ovri(environment, env.root());
        QVERIFY(send(ovri, "How do I see the tide"));
        QVERIFY(waitUntil(ovri, [](const QJsonArray &tree) {
            return transcriptText(tree).contains("Walk out at noon") && !generating(tree);
        }));

        // `read` keeps what a screen reader read last, for the message of a check that fails.
        QStringList read;
        const auto named = [](const QString &name) {
            return [name](const QJsonObject &node) { return node.value("name").toString() == name && AccessibilityBus::isShowing(node); };
        };
        const auto hears = [&](const std::function<bool(const QJsonObject &)> &holds) {
            return QTest::qWaitFor([&] {
                const QJsonObject tree = AccessibilityBus::treeOf(ovri.processId());
                read = AccessibilityBus::readOut(tree);
                return holds(tree);
            }, 60000);
        };
        const auto contains = [](const QJsonObject &node, const QString &line) { return AccessibilityBus::readOut(node).contains(line); };
        QJsonObject reply;
        QVERIFY2(hears([&](const QJsonObject &tree) {
            const QList<QJsonObject> questions = AccessibilityBus::all(tree, named("Your message"));
            const QList<QJsonObject> replies = AccessibilityBus::all(tree, named("Reply"));
            if (questions.size() != 1 || replies.size() != 1)
                return false;
            reply = replies.first();
            const QStringList inReply = AccessibilityBus::readOut(reply);
            return contains(questions.first(), "label: How do I see the tide")
                && inReply.indexOf("label: 1.") >= 0 && inReply.indexOf("label: 1.") + 1 == inReply.indexOf("list item: Read the tide table")
                && inReply.contains("link: the tide table") && inReply.contains("push button: Copy")
                && inReply.contains("push button: Good response");
        }), qPrintable(read.join('\n')));
        QVERIFY(reply.value("role").toString() == u"panel" || reply.value("role").toString() == u"grouping");

        // From the message field back to the link, which then has the keys on the bus too; Return opens it.
        for (int presses = 0; presses < 12 && !ViewTree::first(shown, "markdownLink").value("focused").toBool(); ++presses) {
            desktop->xdotool({"key", "--clearmodifiers", "shift+Tab"});
            QVERIFY(waitUntil(ovri, [](const QJsonArray &) { return true; }));
        }
        QVERIFY(ViewTree::first(shown, "markdownLink").value("focused").toBool());
        QVERIFY2(hears([](const QJsonObject &tree) {
            return !AccessibilityBus::all(tree, [](const QJsonObject &node) {
                return node.value("role").toString() == u"link" && node.value("name").toString() == u"the tide table"
                    && AccessibilityBus::hasState(node, "focused");
            }).isEmpty();
        }), qPrintable(read.join('\n')));
        desktop->xdotool({"key", "--clearmodifiers", "Return"});
        QVERIFY(QTest::qWaitFor([&] {
            QFile file(opened);
            return file.open(QIODevice::ReadOnly) && file.readAll() == "https://example.com/tides\n";
        }, 30000));

        // A field read on the bus: its name and what was typed in it, in the one showing dialog.
        const auto hearsField = [&](const QString &dialog, const QString &role, const QString &name, const QString &text) {
            return hears([&](const QJsonObject &tree) {
                const QList<QJsonObject> dialogs = AccessibilityBus::showingDialogs(tree);
                return dialogs.size() == 1 && dialogs.first().value("name").toString() == dialog
                    && !AccessibilityBus::all(dialogs.first(), [&](const QJsonObject &node) {
                           return node.value("role").toString() == role && node.value("name").toString() == name
                               && node.value("text").toString() == text;
                       }).isEmpty();
            });
        };
        const auto escape = [&] { desktop->xdotool({"key", "--clearmodifiers", "Escape"}); };
        const auto noDialog = [&] {
            return hears([](const QJsonObject &tree) { return AccessibilityBus::showingDialogs(tree).isEmpty(); });
        };

        desktop->xdotool({"key", "--clearmodifiers", "ctrl+k"});
        QVERIFY(waitUntil(ovri, [](const QJsonArray &tree) { return ViewTree::first(tree, "paletteSearchField").value("focused").toBool(); }));
        desktop->xdotool({"type", "--delay", "20", "tide"});
        QVERIFY2(hearsField("Search", "text", "Search", "tide"), qPrintable(read.join('\n')));
        escape();
        QVERIFY(noDialog());

        QVERIFY(click(ovri, "conversationMenuButton"));
        QVERIFY(click(ovri, "renameMenuItem"));
        QVERIFY(waitUntil(ovri, [](const QJsonArray &tree) { return ViewTree::first(tree, "nameField").value("focused").toBool(); }));
        desktop->xdotool({"key", "--clearmodifiers", "ctrl+a"});
        desktop->xdotool({"type", "--delay", "20", "Tides"});
        QVERIFY2(hearsField("Rename chat", "text", "Rename chat", "Tides"), qPrintable(read.join('\n')));
        escape();
        QVERIFY(noDialog());

        QVERIFY(click(ovri, "shareButton"));
        QVERIFY(click(ovri, "exportMarkdownTarget"));
        QVERIFY(waitUntil(ovri, [](const QJsonArray &tree) { return ViewTree::first(tree, "fileNameTextField").value("focused").toBool(); }));
        desktop->xdotool({"key", "--clearmodifiers", "ctrl+a"});
        desktop->xdotool({"type", "--delay", "20", "tides.md"});
        QVERIFY2(hearsField("Export Markdown", "text", "File name", "tides.md"), qPrintable(read.join('\n')));
        QVERIFY2(read.contains("push button: Parent folder"), qPrintable(read.join('\n')));
    }

    // A provider that answers with an error page of 100 MB on one line: the window keeps taking keys, and the
    // chat shows, keeps and sends back only the beginning of the page's words, saying it was cut.
    void aHugeErrorPageLeavesTheWindowAnsweringAndIsCut()
    {
        REQUIRE_PRIVATE_KEYRING(); // the connection's key is read from the session's keyring
        TestEnvironment env;
        ScriptedHttpServer server;
        ScriptedResponse page;
        page.status = 400;
        page.headers = {{"Content-Type", "text/html"}};
        page.pieces << "<!DOCTYPE html><html><head><title>Bad request</title><style>p{color:red}</style></head>"
                       "<body><p>Your request was refused: ";
        const QByteArray markup = QByteArray("<a href=\"/x\">&lt;refused&gt;</a> <b>").repeated(4096); // 100 KB
        while (page.pieces.size() < 1024) // 100 MB in all, one line
            page.pieces << markup;
        server.script("POST", completionsPath, {page, streamedReply({"Fine now."})});
        QString keyAccount;
        {
            auto defaults = env.openDefaults();
            keepMakerServicesOn(*defaults, server);
            keyAccount = seedProvider(*defaults, server, "scripted-model");
        }
        const auto removeKey = qScopeGuard([&] { SecretServiceCredentialStore().remove(keyAccount); });
        InspectedOvri ovri(*desktop, env.root());

        QVERIFY(send(ovri, "Hello"));
        QVERIFY(typeInto(ovri, "messageEditor", "still typing"));
        QVERIFY(waitUntil(ovri, [](const QJsonArray &tree) {
            return ViewTree::first(tree, "messageEditor").value("text").toString() == u"still typing"
                && !ViewTree::first(tree, "errorMessage").isEmpty() && !generating(tree);
        }, 60000));
        const QString error = ViewTree::text(ViewTree::first(shown, "errorMessage"));
        QVERIFY2(error.contains("API error (400): Bad request Your request was refused: <refused> <refused>"), qPrintable(error.left(300)));
        QVERIFY2(error.contains("(the rest of the server's answer is left out)"), qPrintable(error.right(300)));
        QVERIFY2(error.size() < 2200, qPrintable(QString::number(error.size())));

        // The next send carries the cut error back, not the page.
        QVERIFY(typeInto(ovri, "messageEditor", "Again", true));
        desktop->xdotool({"key", "--clearmodifiers", "Return"});
        QVERIFY(waitUntil(ovri, [](const QJsonArray &tree) { return transcriptText(tree).contains("Fine now.") && !generating(tree); }));
        const QList<RecordedRequest> sent = completionRequests(server);
        QCOMPARE(sent.size(), 2);
        QVERIFY2(sent.last().body.size() < 16 * 1024, qPrintable(QString::number(sent.last().body.size())));
    }

    void aNewUserConnectsAProviderFromTheSettingsAndChatsWithIt()
    {
        REQUIRE_PRIVATE_KEYRING(); // the key goes to the session's keyring
        TestEnvironment env;
        ScriptedHttpServer server;
        server.script("GET", "/v1/models",
                      {ScriptedResponse::json(200, R"({"data":[{"id":"scripted-mini"},{"id":"scripted-chat"}]})")});
        server.script("POST", completionsPath, {streamedReply({"Hello from ", "the scripted ", "provider."})});
        {
            auto defaults = env.openDefaults();
            keepMakerServicesOn(*defaults, server);
        }
        InspectedOvri ovri(*desktop, env.root());
        const QString key = "sk-new-user-" + QUuid::createUuid().toString(QUuid::Id128);

        QVERIFY(click(ovri, "settingsRow"));
        QVERIFY(waitUntil(ovri, [](const QJsonArray &tree) { return !ViewTree::first(tree, "settingsCard").isEmpty(); }));
        // What the window shows is told only to the test that knows the secret.
        QCOMPARE(ovri.answerTo("not the secret"), QByteArray());

        QVERIFY(click(ovri, "addCustomProviderButton"));
        QVERIFY(click(ovri, "advancedSettingsButton"));
        QVERIFY(scrollSheetToItsEnd(ovri)); // the sheet is taller than the window while it is open
        QVERIFY(typeInto(ovri, "advancedServerAddressField", server.url("/v1").toString(), true));
        QVERIFY(waitUntil(ovri, [&](const QJsonArray &tree) {
            return ViewTree::first(tree, "advancedServerAddressField").value("text").toString() == server.url("/v1").toString();
        }));
        QVERIFY(click(ovri, "advancedSettingsButton"));
        QVERIFY(waitUntil(ovri, [](const QJsonArray &tree) { return ViewTree::first(tree, "advancedPanel").isEmpty(); }));
        QVERIFY(typeInto(ovri, "editorKeyField", key));
        // The models come on their own once the key is typed.
        QVERIFY(waitUntil(ovri, [](const QJsonArray &tree) {
            const QString ids = ViewTree::first(tree, "modelIDsEditor").value("text").toString();
            return ids.contains("scripted-chat") && ids.contains("scripted-mini");
        }));
        QVERIFY(click(ovri, "editorSaveButton"));
        QVERIFY(waitUntil(ovri, [](const QJsonArray &tree) { return ViewTree::first(tree, "editorSaveButton").isEmpty(); }));
        QVERIFY(click(ovri, "settingsCloseButton"));
        QVERIFY(waitUntil(ovri, [](const QJsonArray &tree) { return ViewTree::first(tree, "settingsCard").isEmpty(); }));

        QVERIFY(click(ovri, "modelPickerButton"));
        QVERIFY(click(ovri, "modelRowButton", "scripted-chat"));
        QVERIFY(waitUntil(ovri, [](const QJsonArray &tree) {
            return ViewTree::first(tree, "modelPickerButton").value("name").toString().contains("scripted-chat")
                && ViewTree::all(tree, "modelRowButton").isEmpty();
        }));

        // The settings and the picker were answered with the pointer: the keyboard is still in the message
        // field, and what is typed lands there.
        desktop->xdotool({"type", "--delay", "20", "Say hello"});
        QVERIFY(waitUntil(ovri, [](const QJsonArray &tree) {
            return ViewTree::first(tree, "messageEditor").value("text").toString() == u"Say hello"
                && ViewTree::all(tree, "modelRowButton").isEmpty();
        }));
        desktop->xdotool({"key", "--clearmodifiers", "Return"});
        QVERIFY(waitUntil(ovri, [](const QJsonArray &tree) {
            return transcriptText(tree).contains("Hello from the scripted provider.") && !generating(tree);
        }));
        const QList<RecordedRequest> sent = completionRequests(server);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().json().value("model").toString(), QStringLiteral("scripted-chat"));
        QCOMPARE(sent.first().headers.value("authorization"), "Bearer " + key.toUtf8());
    }

    // Three of the service's models side by side: the prompts typed into their fields, Run, the column that
    // is still streaming removed (its request ends with it), and another model put in a column's place.
    void aUserComparesModelsTypingThePromptsAndChangingTheColumns()
    {
        REQUIRE_PRIVATE_KEYRING(); // the service's key is read from the session's keyring
        TestEnvironment env;
        ScriptedHttpServer server;
        server.script("GET", "/maker/models", {ScriptedResponse::json(200, R"({"data":[
            {"id":"gpt-5.4","name":"GPT 5.4","type":"text"}, {"id":"gemini-3.1-pro","name":"Gemini 3.1 Pro","type":"text"},
            {"id":"deepseek-v4","name":"DeepSeek V4 Flash","type":"text"}]})")});
        // The replies go to the requests in the order they come: two finish, the third keeps streaming.
        server.script("POST", "/maker/chat/completions",
                      {streamedReply({"A finished ", "answer."}), streamedReply({"A finished ", "answer."}),
                       unfinishedReply({"Still ", "thinking"})});
        {
            auto defaults = env.openDefaults();
            keepMakerServicesOn(*defaults, server);
        }
        SecretServiceCredentialStore().write("tavodevs-api-key", "sk-tavo");
        const auto removeKey = qScopeGuard([] { SecretServiceCredentialStore().remove("tavodevs-api-key"); });
        InspectedOvri ovri(*desktop, env.root());

        QVERIFY(click(ovri, "compareRow"));
        for (const QString &model : {"GPT 5.4", "Gemini 3.1 Pro", "DeepSeek V4 Flash"}) {
            QVERIFY(click(ovri, "addModelButton"));
            QVERIFY(click(ovri, "addModelMenuItem", model));
        }
        QVERIFY(waitUntil(ovri, [](const QJsonArray &tree) { return ViewTree::all(tree, "compareColumn").size() == 3; }));

        QVERIFY(click(ovri, "systemPromptButton"));
        QVERIFY(typeInto(ovri, "compareSystemPromptRowField", "Answer in one line."));
        QVERIFY(typeInto(ovri, "comparePromptRowField", "Why is the sky blue?"));
        QVERIFY(waitUntil(ovri, [](const QJsonArray &tree) {
            return ViewTree::first(tree, "compareSystemPromptRowField").value("text").toString() == u"Answer in one line."
                && ViewTree::first(tree, "comparePromptRowField").value("text").toString() == u"Why is the sky blue?";
        }));
        QVERIFY(click(ovri, "runButton"));

        QJsonObject streaming;
        QVERIFY(waitUntil(ovri, [&](const QJsonArray &tree) {
            int finished = 0;
            streaming = {};
            for (const QJsonObject &column : ViewTree::all(tree, "compareColumn")) {
                if (ViewTree::first(column, "compareReply").value("text").toString() == u"A finished answer."
                    && !ViewTree::first(column, "compareFigures").isEmpty())
                    ++finished;
                else if (ViewTree::first(column, "compareReply").value("text").toString() == u"Still thinking"
                         && !ViewTree::first(column, "compareGenerating").isEmpty())
                    streaming = column;
            }
            return finished == 2 && !streaming.isEmpty();
        }));
        const QList<RecordedRequest> sent = completionRequests(server, "/maker/chat/completions");
        QCOMPARE(sent.size(), 3);
        QStringList models;
        for (const RecordedRequest &request : sent) {
            models << request.json().value("model").toString();
            QVERIFY(request.body.contains("Answer in one line.") && request.body.contains("Why is the sky blue?"));
            QCOMPARE(request.headers.value("authorization"), QByteArray("Bearer sk-tavo"));
        }
        models.sort();
        QCOMPARE(models, (QStringList{"deepseek-v4", "gemini-3.1-pro", "gpt-5.4"}));

        // Removing the column that still streams ends its request and the run.
        const QRect remove = ViewTree::rect(ViewTree::first(streaming, "compareRemoveButton"));
        desktop->click(remove.center(), remove.center());
        QVERIFY(waitUntil(ovri, [](const QJsonArray &tree) {
            return ViewTree::all(tree, "compareColumn").size() == 2
                && ViewTree::first(tree, "runButton").value("name").toString() == u"Run";
        }));

        // Another model in the first column's place: it waits for the next run.
        QVERIFY(click(ovri, "compareColumnModelMenu"));
        QString replacement;
        QVERIFY(waitUntil(ovri, [&](const QJsonArray &tree) {
            const QList<QJsonObject> names = ViewTree::all(tree, "compareColumnModelMenu");
            for (const QString model : {"GPT 5.4", "Gemini 3.1 Pro", "DeepSeek V4 Flash"})
                if (!names.first().value("name").toString().contains(model) && !names.last().value("name").toString().contains(model))
                    replacement = model;
            return !replacement.isEmpty();
        }));
        QVERIFY(click(ovri, "compareColumnModelMenuItem", replacement));
        QVERIFY(waitUntil(ovri, [&](const QJsonArray &tree) {
            const QJsonObject first = ViewTree::all(tree, "compareColumn").value(0);
            return ViewTree::first(first, "compareColumnModelMenu").value("name").toString() == "Model: " + replacement
                && ViewTree::text(first).contains(u"Waiting for run…");
        }));
    }
};
OVRI_TEST(MainRoadTest);

#include "tst_mainroad.moc"

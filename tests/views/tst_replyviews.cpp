#include "QmlViewHarness.h"
#include "QuickItems.h"
#include "app/AppearanceSettings.h"
#include "app/AttachmentStore.h"
#include "platform/UserDefaults.h"
#include "support/TestEnvironment.h"
#include "support/TestMain.h"
#include "app/ViewValues.h"
#include "chat/SendFixture.h"
#include "local/LocalAIManager.h"
#include "local/LocalFixture.h"
#include "views/chat/reply/GeneratedImage.h"

#include <QAccessible>
#include <QClipboard>
#include <QQmlComponent>
#include <QScopeGuard>
#include <functional>
#include <algorithm>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QByteArray fenceBytes = "```";

// A picture of one colour in the shared attachment store.
std::optional<MessageAttachment> storedPicture(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    return AttachmentStore::shared().importImage(picture);
}

} // namespace

// Puts the shared runner manager in the state of a server that is starting.
class LocalAIManagerTestAccess {
public:
    static void setStarting(bool starting, std::optional<QString> status)
    {
        LocalAIManager::shared().setStartupStatus(std::move(status));
        LocalAIManager::shared().setStartingServer(starting);
    }
    // Ends the runners the shared manager started, as it does when the application quits.
    static void endRunners() { LocalAIManager::shared().stopChildrenAtQuit(); }
};

class ReplyViewsTest : public QObject {
    Q_OBJECT
    TestEnvironment env;
    std::unique_ptr<QmlViewHarness> harness;

    // Shows `qml` (a view of the Ovri module with its properties) as wide as its window and returns it
    // once drawn.
    QQuickItem *show(const QByteArray &qml)
    {
        return harness->show(qml, {}, {640, 900}, QmlViewHarness::Fit::WindowWidth);
    }

    // A MessageCell of `kind` with the other roles given as QML property lines.
    QQuickItem *showCell(const QByteArray &kind, const QByteArray &more = {})
    {
        const QByteArray content = more.contains("content:") ? QByteArray() : QByteArray("content: \"Some text\"\n");
        return show("MessageCell { kind: \"" + kind + "\"; modelId: \"gpt-4o\"; modelName: \"GPT-4o\"; "
                    "attachments: []; statsCaption: \"250 tok · 50 tok/s\"\n" + content + more + " }");
    }

private slots:
    void init()
    {
        harness = std::make_unique<QmlViewHarness>();
    }

    void cleanup()
    {
        harness.reset();
    }

    void cleanupTestCase() { UserDefaults::shared().flush(); }

    void eachKindGetsItsCell_data()
    {
        QTest::addColumn<QByteArray>("kind");
        QTest::addColumn<QByteArray>("more");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("absent");
        QTest::newRow("tool results") << QByteArray("toolResults") << QByteArray() << "toolResultsCard"
                                      << QStringList{"modelAttributionHeader", "userMessage"};
        QTest::newRow("user") << QByteArray("user") << QByteArray() << "userBubble"
                              << QStringList{"modelAttributionHeader", "messageActions", "messageAttachmentsView"};
        QTest::newRow("error, header asked") << QByteArray("error") << QByteArray("showHeader: true") << "errorMessage"
                                             << QStringList{"modelAttributionHeader", "messageActions", "statsCaption"};
        QTest::newRow("image without file") << QByteArray("image") << QByteArray() << "imageUnavailable"
                                            << QStringList{"statsCaption", "messageActions"};
        QTest::newRow("text reply") << QByteArray("text") << QByteArray() << "statsCaption" << QStringList{"errorMessage"};
        QTest::newRow("empty reply, not typing") << QByteArray("text") << QByteArray("content: \"\"")
                                                 << "textReply"
                                                 << QStringList{"modelAttributionHeader", "messageActions", "thinkingIndicator"};
        QTest::newRow("empty reply, typing") << QByteArray("text")
                                             << QByteArray("content: \"\"; isActivelyTyping: true; loadingStatusText: \"Loading model…\"")
                                             << "thinkingIndicator" << QStringList{"messageActions"};
    }
    void eachKindGetsItsCell()
    {
        QFETCH(QByteArray, kind);
        QFETCH(QByteArray, more);
        QFETCH(QString, shown);
        QFETCH(QStringList, absent);
        QQuickItem *cell = showCell(kind, more);
        QVERIFY(cell);
        QQuickItem *item = itemNamed(cell, shown);
        QVERIFY2(item && item->isVisible(), qPrintable(shown));
        for (const QString &name : absent) {
            QQuickItem *other = itemNamed(cell, name);
            QVERIFY2(!other || !other->isVisible(), qPrintable(name));
        }
        if (kind == "text" && more.isEmpty()) {
            QCOMPARE(itemNamed(cell, "modelName")->property("text").toString(), "GPT-4o");
            QCOMPARE(itemNamed(cell, "statsCaption")->property("text").toString(), "250 tok · 50 tok/s");
        }
        if (more.contains("Loading model"))
            QCOMPARE(itemNamed(cell, "waveText")->property("text").toString(), "Loading model…");
    }

    void disclosureOpensAndCloses()
    {
        QQuickItem *view = show("AssistantMessageContentView { text: \"<think>\\nThe plan\\n</think>\\nThe answer\"; isTyping: false }");
        QVERIFY(view);
        QQuickItem *header = itemNamed(view, "thinkingHeader");
        QVERIFY(header);
        QVERIFY(!itemNamed(view, "thinkingBody")); // collapsed at first
        QVERIFY(!itemNamed(view, "waveText"));      // finished reasoning: a still label

        // Anywhere on the header row toggles, not only the label.
        QVERIFY(itemNamed(view, "markdownBlock"));
        const qreal proseY = itemNamed(view, "markdownBlock")->y();
        QTest::mouseClick(harness->window(), Qt::LeftButton, {}, header->mapToScene({header->width() - 10, header->height() / 2}).toPoint());
        QTRY_VERIFY(itemNamed(view, "thinkingBody"));
        QCOMPARE(itemNamed(view, "reasoningText")->property("text").toString(), "The plan");
        QTRY_VERIFY(itemNamed(view, "markdownBlock")->y() > proseY); // laid out below the open body
        // Closing, the body fades out while it moves back up under the header, and only then goes.
        QTRY_COMPARE(itemNamed(view, "thinkingBody")->opacity(), 1.0);
        QPointer<QQuickItem> body = itemNamed(view, "thinkingBody");
        QPointer<QQuickItem> reasoning = itemNamed(body, "reasoningText");
        QList<qreal> opacities, heights; // frame after frame, until it goes
        QObject watching; // ends the watch with this test, whatever happens to the body
        connect(body.data(), &QQuickItem::opacityChanged, &watching, [&] { opacities << body->opacity(); });
        connect(reasoning.data(), &QQuickItem::yChanged, &watching, [&] { heights << reasoning->y(); });
        QTest::mouseClick(harness->window(), Qt::LeftButton, {}, centreOf(header));
        QVERIFY2(body && body->isVisible() && body->opacity() > 0, "gone at once"); // still drawn, on its way out
        QTRY_VERIFY(!itemNamed(view, "thinkingBody"));
        for (QList<qreal> *values : {&opacities, &heights}) {
            QVERIFY(!values->isEmpty());
            QCOMPARE(values->last(), 0.0);
            QVERIFY(std::is_sorted(values->rbegin(), values->rend()));
        }
        QCOMPARE(itemsNamed(view, "markdownBlock").size(), 1);

        // Reasoning still arriving waves its label; the answer has no blocks yet and no waiting indicator.
        view->setProperty("text", "Intro <think> a plan");
        view->setProperty("isTyping", true);
        QTRY_VERIFY(itemNamed(view, "waveText"));
        QVERIFY(!itemNamed(view, "thinkingIndicator"));
    }

    // A chip with a long label is as wide as its reply at most, its padding included; the label is cut
    // 10 inside the chip's edge.
    void aLongToolChipStaysInsideItsReply()
    {
        QQuickItem *view = show("AssistantMessageContentView { isTyping: false; text: \"" + fenceBytes + "ovri:run path="
                                + QByteArray("deeply/nested/").repeated(60) + "main.py\\nprint(1)\\n" + fenceBytes + "\" }");
        QVERIFY(view);
        QQuickItem *chip = itemNamed(view, "toolActionChip");
        QVERIFY(chip);
        QCOMPARE(chip->width(), view->width());
        QQuickItem *label = itemNamed(chip, "toolChipLabel");
        QCOMPARE(label->mapToItem(chip, QPointF(label->width(), 0)).x(), chip->width() - 10);
        QVERIFY(label->property("truncated").toBool());
    }

    // While a local runner's server starts, the reply being typed shows that start's status line, or a
    // line of its own before there is one; then the chat's loading line again.
    void aStartingLocalServerShowsItsStatusInTheWaitingReply()
    {
        QQuickItem *cell = showCell("text", "content: \"\"; isActivelyTyping: true; loadingStatusText: \"Loading model…\"");
        QVERIFY(cell);
        const auto shownLine = [cell] {
            QQuickItem *wave = itemNamed(cell, "waveText");
            return wave ? wave->property("text").toString() : QString();
        };
        QTRY_COMPARE(shownLine(), QString("Loading model…"));
        LocalAIManagerTestAccess::setStarting(true, std::nullopt);
        QTRY_COMPARE(shownLine(), QString("Starting the local server…"));
        LocalAIManagerTestAccess::setStarting(true, QString("Loading phi.gguf…"));
        QTRY_COMPARE(shownLine(), QString("Loading phi.gguf…"));
        cell->setProperty("isActivelyTyping", false); // only the reply being typed shows it
        QTRY_VERIFY(!itemNamed(cell, "thinkingIndicator"));
        cell->setProperty("isActivelyTyping", true);
        LocalAIManagerTestAccess::setStarting(false, std::nullopt);
        QTRY_COMPARE(shownLine(), QString("Loading model…"));
    }

    // A chat with an Ollama model while Ollama is installed but not running: the application starts
    // `ollama serve`, and the waiting reply says so until it answers; then the model loads.
    void whileOllamaIsStartedTheWaitingReplySaysSo()
    {
        LocalFixture local; // nothing answers on Ollama's port
        local.install(LocalBackend::ollama);
        local.setOllamaModels({QJsonObject{{"name", "llama3.2:3b"}}});
        LocalAIManager &manager = LocalAIManager::shared();
        manager.detectInstalledBackends();
        const auto ending = qScopeGuard([] { LocalAIManagerTestAccess::endRunners(); });

        SendFixture f;
        manager.applyOllamaTags(OllamaTags{.models = {OllamaTags::Model{.name = "llama3.2:3b"}}}); // as when it last ran
        f.chat->selectModel("ollama:llama3.2:3b");
        QQuickItem *cell = showCell("text", "content: \"\"; isActivelyTyping: true");
        QVERIFY(cell);
        QObject::connect(f.chat.get(), &ChatViewModel::loadingStatusTextChanged, cell,
                         [&] { cell->setProperty("loadingStatusText", f.chat->loadingStatusText().value_or(QString())); });
        const auto shownLine = [cell] {
            QQuickItem *wave = itemNamed(cell, "waveText");
            return wave ? wave->property("text").toString() : QString();
        };
        f.chat->setInputText("Hi");
        f.chat->startSend();
        QTRY_VERIFY_WITH_TIMEOUT(manager.startupStatus(), 20000);
        QTRY_COMPARE(shownLine(), QString("Starting Ollama…"));
        QTRY_VERIFY_WITH_TIMEOUT(!f.chat->isGenerating(), 20000);
        QCOMPARE(f.chat->messages().last().content, "Hello from llama3.2:3b");
        QCOMPARE(local.starts(), (QList<QPair<QString, QStringList>>{{"ollama", {"serve"}}}));
    }

    void hoverRevealsTheActionsAndCopyLeavesTheReasoningOut()
    {
        QQuickItem *body = show("HoverRevealAssistantBody { content: \"<think>private plan</think>Visible answer\"; "
                                "isActivelyTyping: false; statsCaption: \"\" }");
        QVERIFY(body);
        QQuickItem *actions = itemNamed(body, "messageActions");
        QVERIFY(actions);
        QCOMPARE(actions->opacity(), 0.0); // present but transparent
        QVERIFY(actions->height() > 0);
        QVERIFY(!itemNamed(body, "statsCaption")->isVisible());

        QQuickItem *prose = itemNamed(body, "markdownBlock");
        QTest::mouseMove(harness->window(), centreOf(prose)); // over the reply, not the row
        QTRY_COMPARE(actions->opacity(), 1.0);

        QGuiApplication::clipboard()->setText("before");
        QQuickItem *copy = itemNamed(body, "copyReplyButton");
        QTest::mouseClick(harness->window(), Qt::LeftButton, {}, centreOf(copy));
        QCOMPARE(QGuiApplication::clipboard()->text(), "Visible answer");
        QCOMPARE(copy->property("systemName").toString(), "checkmark");

        QTest::mouseMove(harness->window(), QPoint(620, 880));
        QTRY_COMPARE(actions->opacity(), 0.0);

        // While the reply is typed there is no footer.
        body->setProperty("isActivelyTyping", true);
        QTRY_VERIFY(!itemNamed(body, "messageActions"));
    }

    void thumbsToggle()
    {
        QQuickItem *row = show("MessageActionsRow { content: \"x\" }");
        QVERIFY(row);
        QQuickItem *good = itemNamed(row, "goodResponseButton");
        QQuickItem *bad = itemNamed(row, "badResponseButton");
        QTest::mouseClick(harness->window(), Qt::LeftButton, {}, centreOf(good));
        QCOMPARE(good->property("systemName").toString(), "hand.thumbsup.fill");
        QTest::mouseClick(harness->window(), Qt::LeftButton, {}, centreOf(good));
        QCOMPARE(row->property("reaction").toInt(), 0);
        QTest::mouseClick(harness->window(), Qt::LeftButton, {}, centreOf(good));
        QTest::mouseClick(harness->window(), Qt::LeftButton, {}, centreOf(bad));
        QCOMPARE(row->property("reaction").toInt(), -1);
        QCOMPARE(good->property("systemName").toString(), "hand.thumbsup");
        QCOMPARE(bad->property("systemName").toString(), "hand.thumbsdown.fill");
    }

    // The actions are buttons to the keys, the pointer and screen readers: Tab rings each in turn, Return
    // and Space act, a click acts without a ring, the pointer shows each one's help, and a screen reader's
    // press acts and hears the rating as checked.
    void theActionsAnswerTheKeysAndScreenReaders()
    {
        QQuickItem *row = show("MessageActionsRow { content: \"x\" }");
        QVERIFY(row);
        QQuickItem *copy = itemNamed(row, "copyReplyButton");
        QQuickItem *good = itemNamed(row, "goodResponseButton");
        QQuickItem *bad = itemNamed(row, "badResponseButton");
        const auto ringed = [](QQuickItem *button) {
            QQuickItem *ring = itemNamed(button, "focusRing");
            return ring && ring->property("shown").toBool() && ring->isVisible();
        };

        QGuiApplication::clipboard()->setText("before");
        QTest::keyClick(harness->window(), Qt::Key_Tab);
        QTRY_VERIFY(copy->hasActiveFocus());
        QVERIFY(ringed(copy));
        QVERIFY(row->property("holdsFocus").toBool());
        QTest::keyClick(harness->window(), Qt::Key_Return);
        QCOMPARE(QGuiApplication::clipboard()->text(), "x");

        QTest::keyClick(harness->window(), Qt::Key_Tab);
        QVERIFY(good->hasActiveFocus());
        QVERIFY(ringed(good) && !ringed(copy));
        QVERIFY(row->property("holdsFocus").toBool());
        QTest::keyClick(harness->window(), Qt::Key_Space);
        QCOMPARE(row->property("reaction").toInt(), 1);

        QTest::mouseClick(harness->window(), Qt::LeftButton, {}, centreOf(bad));
        QVERIFY(bad->hasActiveFocus());
        QVERIFY(!ringed(bad));
        QVERIFY(!row->property("holdsFocus").toBool());
        QCOMPARE(row->property("reaction").toInt(), -1);
        // Under the pointer, the button's help text shows beneath it.
        const auto shownHelp = [](QQuickItem *button) {
            const auto tips = button->findChildren<QObject *>();
            for (QObject *tip : tips)
                if (tip->inherits("QQuickToolTip") && tip->property("opened").toBool())
                    return tip->property("text").toString();
            return QString();
        };
        QTest::mouseMove(harness->window(), centreOf(copy));
        QTRY_COMPARE(shownHelp(copy), "Copy");
        QTest::mouseMove(harness->window(), centreOf(bad));
        QTRY_COMPARE(shownHelp(bad), "Bad response");
        QTRY_COMPARE(shownHelp(copy), QString());

        QAccessibleInterface *reading = QAccessible::queryAccessibleInterface(good);
        QVERIFY(reading && reading->actionInterface());
        QCOMPARE(reading->role(), QAccessible::Button);
        QCOMPARE(reading->text(QAccessible::Name), "Good response");
        QCOMPARE(reading->text(QAccessible::Description), "Good response");
        QVERIFY(!reading->state().checked);
        QVERIFY(reading->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        reading->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(row->property("reaction").toInt(), 1);
        QVERIFY(reading->state().checked);
    }

    // Screen readers hear a question and a reply each as a group of its own, named, that holds its text and
    // its controls.
    void eachMessageIsANamedGroupHoldingItsControls()
    {
        QAccessible::setActive(true);
        const auto inactive = qScopeGuard([] { QAccessible::setActive(false); });
        const auto groupAbove = [](QQuickItem *item) {
            QAccessibleInterface *node = QAccessible::queryAccessibleInterface(item);
            while (node && node->role() != QAccessible::Grouping)
                node = node->parent();
            return node;
        };
        QQuickItem *reply = showCell("text", "content: \"The tide turns at noon.\"");
        QVERIFY(reply);
        QAccessibleInterface *group = groupAbove(itemNamed(reply, "copyReplyButton"));
        QVERIFY(group);
        QCOMPARE(group->object(), reply);
        QCOMPARE(group->text(QAccessible::Name), QString("Reply"));
        QCOMPARE(groupAbove(itemNamed(reply, "markdownParagraph")), group);

        QQuickItem *question = showCell("user", "content: \"When is the tide?\"");
        QVERIFY(question);
        group = groupAbove(itemNamed(question, "userBubble"));
        QVERIFY(group);
        QCOMPARE(group->text(QAccessible::Name), QString("Your message"));
    }

    void regenerateAndFileCardsReachTheCell()
    {
        QQuickItem *cell = showCell("text", "content: \"Wrote it\\n" + fenceBytes + "ovri:write path=src/main.py\\nprint(1)\\n"
                                                + fenceBytes + "\"");
        QVERIFY(cell);
        QSignalSpy regenerate(cell, SIGNAL(regenerateRequested()));
        QSignalSpy open(cell, SIGNAL(openWorkspaceFileRequested(QString)));
        QQuickItem *card = itemNamed(cell, "workspaceFileCard");
        QVERIFY(card);
        QCOMPARE(itemNamed(card, "fileCardSubtitle")->property("text").toString(), "1 line · Open in workspace");
        QTest::mouseClick(harness->window(), Qt::LeftButton, {}, centreOf(card));
        QCOMPARE(open.size(), 1);
        QCOMPARE(open.first().first().toString(), "src/main.py");

        QQuickItem *button = itemNamed(cell, "regenerateButton");
        QTest::mouseMove(harness->window(), centreOf(button));
        QTest::mouseClick(harness->window(), Qt::LeftButton, {}, centreOf(button));
        QCOMPARE(regenerate.size(), 1);
    }

    // A question's bubble is as wide as its widest line, up to the room there is, as a selectable text of
    // it measures itself; it shows the same to the pixel with the pointer over it, where its words are
    // selected and copied, and screen readers read it once, wherever the pointer is.
    void aQuestionHugsItsLinesAndIsSelectedAsItShows()
    {
        QAccessible::setActive(true);
        const auto inactive = qScopeGuard([] { QAccessible::setActive(false); });
        QQmlComponent measure(&harness->engine());
        measure.setData("import QtQuick\nimport Ovri\n"
                        "SelectableText { padding: 14; topPadding: 9; bottomPadding: 9; font: AppFont.sans(AppFont.bodySize) }",
                        QUrl("qrc:/measure.qml"));
        const QString longQuestion = QString("Words enough to wrap, ").repeated(12);
        QQuickItem *cell = showCell("user");
        QVERIFY(cell);
        QQuickItem *bubble = itemNamed(cell, "userBubble");
        for (const QString &question : QStringList{"short", "two\nlines here", "a blank\n\nline", "a\ttab", "🙂 and שלום", "שלום\nand " + longQuestion, longQuestion}) {
            cell->setProperty("content", question);
            QVERIFY(QQuickTest::qWaitForPolish(harness->window()));
            std::unique_ptr<QQuickItem> reference(qobject_cast<QQuickItem *>(measure.createWithInitialProperties({{"text", question}})));
            QVERIFY(reference);
            QCOMPARE(bubble->width(), std::min(cell->width() - 60, reference->implicitWidth()));
            reference->setWidth(bubble->width());
            QCOMPARE(bubble->height(), reference->implicitHeight());
        }

        QQuickWindow *window = harness->window();
        const QPoint away = harness->movePointerAway();
        const QRect area = sceneRect(bubble).toAlignedRect();
        const QImage before = window->grabWindow().copy(area);
        const auto readings = [&] {
            int found = 0;
            std::function<void(QAccessibleInterface *)> walk = [&](QAccessibleInterface *node) {
                for (int i = 0; i < node->childCount(); ++i) {
                    if (QAccessibleInterface *child = node->child(i)) {
                        found += child->text(QAccessible::Name) == longQuestion;
                        walk(child);
                    }
                }
            };
            walk(QAccessible::queryAccessibleInterface(window));
            return found;
        };
        QCOMPARE(readings(), 1);
        QTest::mouseMove(window, area.topLeft() + QPoint(40, 15));
        QTRY_VERIFY(itemNamed(bubble, "selectableUserText"));
        QVERIFY(QQuickTest::qWaitForPolish(window));
        QCOMPARE(window->grabWindow().copy(area), before);
        QCOMPARE(readings(), 1);

        const QString selected = harness->selectAndCopy(bubble, "selectableUserText", QPoint(15, 15), 80, away);
        QVERIFY2(selected.size() >= 4 && longQuestion.startsWith(selected), qPrintable(selected));
        QVERIFY(itemNamed(bubble, "selectableUserText")); // kept while it holds the selection
    }

    // Each line of a question takes its own direction, at rest as under the pointer: a first line written
    // right to left turns neither a line of emoji nor a left-to-right line with a tab around.
    void eachLineOfAQuestionTakesItsOwnDirection()
    {
        QQuickItem *cell = showCell("user", "content: \"שלום עולם\\n🙂 1 🙃 2\\nleft\\tto right\"");
        QVERIFY(cell);
        QQuickItem *bubble = itemNamed(cell, "userBubble");
        QQuickWindow *window = harness->window();
        harness->movePointerAway();
        QVERIFY(QQuickTest::qWaitForPolish(window));
        const QRect area = sceneRect(bubble).toAlignedRect();
        const QImage atRest = window->grabWindow().copy(area);
        QTest::mouseMove(window, area.topLeft() + QPoint(40, 15));
        QTRY_VERIFY(itemNamed(bubble, "selectableUserText"));
        QVERIFY(QQuickTest::qWaitForPolish(window));
        QCOMPARE(window->grabWindow().copy(area), atRest);
    }

    // A sent message shows its picture and its file above its bubble, all flush right, 8 apart.
    void aUserMessageShowsItsAttachmentsAboveItsBubble()
    {
        const auto picture = storedPicture(QSize(400, 300));
        QVERIFY(picture);
        QTemporaryDir folder;
        QFile report(folder.filePath("report.pdf"));
        QVERIFY(report.open(QIODevice::WriteOnly) && report.write("%PDF-1.4") > 0);
        report.close();
        const MessageAttachment pdf = AttachmentStore::shared().importFile(report.fileName(), AttachmentKind::file);

        QQuickItem *cell = showCell("user");
        QVERIFY(cell);
        cell->setProperty("attachments", ViewValues::of(QList{*picture, pdf}));
        QQuickItem *view = nullptr;
        QTRY_VERIFY((view = itemNamed(cell, "messageAttachmentsView")) && view->isVisible());
        QQuickItem *shown = nullptr;
        QTRY_VERIFY((shown = itemNamed(view, "messagePicture")));
        QTRY_COMPARE(shown->size(), QSizeF(220, 165));
        QQuickItem *chip = itemNamed(view, "messageFileChip");
        QVERIFY(chip);
        QQuickItem *bubble = itemNamed(cell, "userBubble");
        const auto sceneRect = [](QQuickItem *item) {
            return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        };
        QTRY_COMPARE(sceneRect(chip).top(), sceneRect(shown).bottom() + 8);
        QCOMPARE(sceneRect(bubble).top(), sceneRect(chip).bottom() + 8);
        for (QQuickItem *item : {shown, chip})
            QCOMPARE(sceneRect(item).right(), sceneRect(bubble).right());
    }

    // One streamed step of a reply of twenty blocks leaves the delegates of the first nineteen alone.
    void streamedStepRebuildsOnlyTheLastBlock()
    {
        QByteArray text;
        for (int i = 0; i < 10; ++i)
            text += "Paragraph " + QByteArray::number(i) + "\\n" + fenceBytes + "python\\nprint(" + QByteArray::number(i)
                    + ")\\n" + fenceBytes;
        text.chop(fenceBytes.size()); // the last code block is still open: the reply streams into it
        QQuickItem *view = show("AssistantMessageContentView { isTyping: true; text: \"" + text + "\" }");
        QVERIFY(view);
        const auto blockItems = [view] { return itemsNamed(view, "markdownBlock") + itemsNamed(view, "codeBlock"); };
        const QList<QQuickItem *> before = blockItems();
        QCOMPARE(before.size(), 20);
        QList<QPointer<QQuickItem>> kept(before.begin(), before.end());

        view->setProperty("text", view->property("text").toString() + "print(10)");
        QCOMPARE(blockItems().size(), 20);
        for (const QPointer<QQuickItem> &item : kept)
            QVERIFY(item); // none was destroyed and made again
        const QList<QQuickItem *> after = blockItems();
        QCOMPARE(QSet<QQuickItem *>(before.begin(), before.end()), QSet<QQuickItem *>(after.begin(), after.end()));
    }

    void longActivityLinesWaveOnlyTheirStart()
    {
        QQuickItem *wave = show("WaveText { text: \"" + QByteArray("é").repeated(200) + "\" }");
        QVERIFY(wave);
        QCOMPARE(itemsNamed(wave, "waveCharacter").size(), 60);
        wave->setProperty("text", "A");
        QTRY_COMPARE(itemsNamed(wave, "waveCharacter").size(), 1);
        wave->setProperty("text", "");
        QTRY_COMPARE(itemsNamed(wave, "waveCharacter").size(), 0);
    }

    void toolResultsCardExpandsAndScrollsInside()
    {
        QByteArray content = "[Tool results — automated, not written by the user]\\n\\n### app.py\\nexit code: 0\\n";
        content += QByteArray("output line\\n").repeated(80);
        QQuickItem *card = show("ToolResultsCard { content: \"" + content + "\" }");
        QVERIFY(card);
        QCOMPARE(itemsNamed(card, "toolResultsItem").size(), 1);
        QVERIFY(!itemNamed(card, "toolResultsFullText"));
        QTest::mouseClick(harness->window(), Qt::LeftButton, {}, centreOf(itemNamed(card, "toolResultsHeader")));
        QTRY_VERIFY(itemNamed(card, "toolResultsFullText"));
        QCOMPARE(itemNamed(card, "toolResultsFullText")->height(), 240.0);
        QCOMPARE(itemsNamed(card, "toolResultsItem").size(), 1); // the summary stays
    }

    // The picture is written as PNG where the user chose; a place that cannot be written says why.
    void savingAGeneratedImage()
    {
        const auto attachment = storedPicture(QSize(8, 6));
        QVERIFY(attachment);
        GeneratedImage image;
        image.setAttachments(QVariant::fromValue(QList<MessageAttachment>{*attachment}));
        QCOMPARE(image.storedFileName(), attachment->storedFileName);
        // The transcript's rows give the attachments as maps.
        GeneratedImage inTranscript;
        inTranscript.setAttachments(ViewValues::of(QList<MessageAttachment>{*attachment}));
        QCOMPARE(inTranscript.storedFileName(), attachment->storedFileName);

        QTemporaryDir folder;
        QSignalSpy saved(&image, &GeneratedImage::saved);
        image.saveAs(QUrl::fromLocalFile(folder.path() + "/copy.png"));
        QVERIFY(saved.wait(10000));
        QCOMPARE(QImage(folder.path() + "/copy.png").size(), QSize(8, 6));
        QVERIFY(image.saveError().isEmpty());

        QSignalSpy failed(&image, &GeneratedImage::saveErrorChanged);
        image.saveAs(QUrl::fromLocalFile(folder.path() + "/missing/folder/copy.png"));
        QVERIFY(failed.wait(10000));
        QVERIFY(image.saveError().startsWith("Could not save the image: "));

        GeneratedImage gone;
        gone.setAttachments(QVariant::fromValue(QList<MessageAttachment>{}));
        QVERIFY(gone.storedFileName().isEmpty());
    }
};
OVRI_TEST(ReplyViewsTest);

#include "tst_replyviews.moc"

/*
 * Shows the QML pages for local models in a window, clicks and types through them, and checks what
 * is visible, where it is drawn and what reached the shared manager. Runners are links to one fake
 * program in a private PATH folder, while Ollama, its registry and Hugging Face are scripted HTTP
 * servers whose addresses go into environment variables. The manager outlives the single test, so
 * each test begins by setting up its own runners, at which the manager looks again. What bindings,
 * requests or animations change later is awaited with the QTRY macros.
 */
#include "QmlViewHarness.h"
#include "QuickItems.h"
#include "LibraryFixture.h"
#include "local/LocalAIManager.h"
#include "support/ScopedEnvironment.h"
#include "support/ScriptedHttpServer.h"
#include "support/TaskRunner.h"
#include "support/TestMain.h"
#include "views/controls/Theme.h"
#include "views/local/ModelLibraryModel.h"

#include <QClipboard>
#include <QImage>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

namespace {

// The shared manager finds runners only in a private folder of fake ones, which the test fills.
struct PrivateRunners {
    QTemporaryDir bin;
    // Declared after the folder, whose path it needs, and so undone before the folder is removed.
    ScopedEnvironment path{"PATH", bin.path().toUtf8()};

    // The members are ready before this body runs, so the look already uses the private PATH and
    // drops the runners an earlier test had installed.
    PrivateRunners() { LocalAIManager::shared().detectInstalledBackends(); }
    ~PrivateRunners() { LocalAIManager::shared().detectInstalledBackends(); }

    // Links the fake program under the name of the runner's executable. The manager is not told,
    // so a test has to call detectInstalledBackends() or click "Check again" before the runner
    // counts as installed.
    void install(LocalBackend backend) const
    {
        QFile::link(QStringLiteral(OVRI_SOURCE_DIR "/tests/local/fake_runner.py"), bin.path() + QLatin1Char('/') + executableName(backend));
    }
};

// An item that does not exist counts as not shown, so one check serves both parts that are created
// on demand and parts that are only hidden. isVisible() is also false when a parent is hidden, but
// it does not tell whether another item covers this one.
bool isShown(const QmlViewHarness &view, const QString &name)
{
    const QQuickItem *item = view.item(name);
    return item && item->isVisible();
}

// The same check below one item, for names such as "downloadProgress" that can occur in more than
// one row.
bool isShownIn(QQuickItem *root, const QString &name)
{
    const QQuickItem *item = QmlViewHarness::find(root, name);
    return item && item->isVisible();
}

// Ollama installed and answering on a scripted stand-in with these models installed; the registry it is
// looked up in knows no model.
struct OllamaStandIn {
    // The order of the members matters: both servers must exist before the variables below can
    // take their port and address. On destruction the variables are restored before the servers
    // go.
    PrivateRunners runners;
    ScriptedHttpServer ollama;
    ScriptedHttpServer registry;
    ScopedEnvironment port{"OVRI_OLLAMA_PORT", QByteArray::number(ollama.url().port())};
    ScopedEnvironment registryAddress{"OVRI_OLLAMA_REGISTRY_URL", registry.url().toString().toUtf8()};

    explicit OllamaStandIn(const QStringList &installed)
    {
        QJsonArray models;
        for (const QString &name : installed)
            models.append(QJsonObject{{"name", name}, {"size", 2'000'000'000}});
        // The answer is scripted before the runner is installed and looked for, so that the
        // manager's first question about the models already gets this list.
        ollama.script("GET", "/api/tags", {ScriptedResponse::json(200, QJsonDocument(QJsonObject{{"models", models}}).toJson())});
        runners.install(LocalBackend::ollama);
        LocalAIManager::shared().detectInstalledBackends();
    }
    ~OllamaStandIn()
    {
        ollama.script("GET", "/api/tags", {ScriptedResponse::json(200, R"({"models":[]})")});
        TaskRunner::run(LocalAIManager::shared().refreshOllamaModels(false)); // the next test finds none
    }
};

// Keeps the order of the catalogue, so a test can install the first name and use the second as one
// that is not installed.
QStringList popularModels()
{
    QStringList names;
    for (const CuratedOllamaModel &model : LocalAIManager::curatedCatalog().models) {
        if (model.category == "Popular")
            names << model.name;
    }
    return names;
}

// Whether a popup made under `control` is open.
bool hasOpenPopup(const QQuickItem *control)
{
    // A popup is a QObject but not a visual item, so it is found among the object children, which
    // findChildren() searches at every depth. The class is compared by name, which needs no
    // private Qt header.
    const QList<QObject *> objects = control->findChildren<QObject *>();
    return std::any_of(objects.begin(), objects.end(), [](const QObject *object) {
        return object->inherits("QQuickPopup") && object->property("opened").toBool();
    });
}

} // namespace

class LocalViewsTest : public QObject {
    Q_OBJECT

private slots:
    void theModelsPageShowsTheCatalogueAndTheMissingRunnerCard()
    {
        PrivateRunners runners;
        QmlViewHarness view;
        QVERIFY(view.show("ModelLibraryView {}", {}, {1000, 900}));
        QVERIFY(isShown(view, "missingRunnerCard_ollama"));
        QVERIFY(!isShown(view, "category_Popular"));
        QVERIFY(isShown(view, "nothingOnThisComputer"));

        // The card copies the install command of the runner it stands for, here Ollama.
        view.click("missingRunnerCopy");
        QCOMPARE(QGuiApplication::clipboard()->text(), installCommand(LocalBackend::ollama));
        view.click("missingRunnerCheckAgain");
        QVERIFY(isShown(view, "missingRunnerCard_ollama")); // still missing: nothing changes
        runners.install(LocalBackend::ollama);
        view.click("missingRunnerCheckAgain");
        QTRY_VERIFY(!isShown(view, "missingRunnerCard_ollama"));
        QTRY_VERIFY(isShown(view, "category_Popular"));
        // The name comes from the catalogue itself, so the test holds whichever model is listed
        // first under "Popular".
        const QString firstPopular = [] {
            for (const CuratedOllamaModel &model : LocalAIManager::curatedCatalog().models) {
                if (model.category == "Popular")
                    return model.name;
            }
            return QString();
        }();
        QVERIFY(isShown(view, "modelName_" + firstPopular));

        // The Hugging Face source with its format toggle and, here, the llama.cpp card.
        view.click("option_huggingFace");
        QTRY_VERIFY(isShown(view, "formatToggle"));
        QTRY_VERIFY(isShown(view, "missingRunnerCard_llamaCpp"));
        // The format decides which runner is needed, so the toggle exchanges the llama.cpp card
        // for the MLX one.
        view.click("option_mlx");
        QTRY_VERIFY(isShown(view, "missingRunnerCard_mlx"));
    }

    void huggingFaceRowsShowTheirFitAndTheirDownload()
    {
        PrivateRunners runners;
        runners.install(LocalBackend::llamaCpp);
        ScriptedHttpServer hub;
        const ScopedEnvironment address{"OVRI_HUGGINGFACE_URL", hub.url().toString().toUtf8()};
        // The search finds two repositories. The file list of the first gives a size to judge the
        // fit by, while that of the second answers 404 and leaves it without an estimate.
        hub.script("GET", "/api/models", {searchAnswer({"a/fits-GGUF", "b/gone-GGUF"})});
        hub.script("GET", "/api/models/a/fits-GGUF/tree/main",
                   {ScriptedResponse::json(200, R"([{"type":"file","path":"m-Q4_K_M.gguf","size":500000000}])")});
        hub.script("GET", "/api/models/b/gone-GGUF/tree/main", {ScriptedResponse::json(404, "{}")});
        // The body comes in pieces with 100 ms between them, so the download is still under way
        // when its progress is checked and it is cancelled. Sent at once, it could be over before
        // that.
        ScriptedResponse slowBody = ScriptedResponse::text(200, QByteArray(4096, 'x')).inPieces(32);
        slowBody.pause = std::chrono::milliseconds(100);
        hub.script("GET", "/a/fits-GGUF/resolve/main/m-Q4_K_M.gguf", {slowBody});
        QmlViewHarness view;
        QQuickItem *page = view.show("ModelLibraryView {}", {}, {1000, 900});
        QVERIFY(page);
        view.click("option_huggingFace");

        QTRY_VERIFY(isShown(view, "hfRow_a/fits-GGUF"));
        // Both items are used until the end of the test, so the rows must stay in place while
        // their contents change.
        QQuickItem *fits = view.item("hfRow_a/fits-GGUF");
        QQuickItem *gone = view.item("hfRow_b/gone-GGUF");
        QCOMPARE(QmlViewHarness::find(fits, "repoSecondLine")->property("text").toString(), "16k downloads · 999 likes");
        QTRY_VERIFY(QmlViewHarness::find(fits, "fitBadge"));
        // The loading badge has to go first. Before that, a missing fit badge would only mean that
        // the answer is still awaited.
        QTRY_VERIFY(!QmlViewHarness::find(gone, "fitLoadingBadge"));
        QVERIFY(!QmlViewHarness::find(gone, "fitBadge"));

        // A repository no company is credited for says so when the pointer rests on its badge.
        QQuickItem *badge = QmlViewHarness::find(gone, "genericOriginBadge");
        QVERIFY(badge);
        // The mouse position is given in window coordinates, so the middle of the badge is mapped
        // from its own coordinates to the scene.
        QTest::mouseMove(view.window(), badge->mapToScene({badge->width() / 2, badge->height() / 2}).toPoint());
        QObject *tip = nullptr;
        // The tip may be created only when the pointer rests there, so each try looks for it again
        // and keeps what it found.
        QTRY_VERIFY((tip = badge->findChild<QObject *>("genericOriginToolTip")));
        QCOMPARE(tip->property("parent").value<QQuickItem *>(), badge);

        // A download shows its progress in its row and no other, and is cancelled from there.
        QVERIFY(!QmlViewHarness::find(fits, "downloadProgress"));
        view.click("downloadButton_a/fits-GGUF");
        QTRY_VERIFY(isShownIn(fits, "downloadProgress"));
        // While the download runs, the progress takes the place of the fit badge.
        QTRY_VERIFY(!QmlViewHarness::find(fits, "fitBadge"));
        QVERIFY(!QmlViewHarness::find(gone, "downloadProgress"));
        QVERIFY(isShown(view, "downloadButton_b/gone-GGUF"));
        view.click("cancelDownload_a/fits-GGUF");
        // After the cancel the row offers the download again, and its second line reads as it did
        // before.
        QTRY_VERIFY(isShown(view, "downloadButton_a/fits-GGUF"));
        QVERIFY(!isShownIn(fits, "downloadProgress"));
        QCOMPARE(QmlViewHarness::find(fits, "repoSecondLine")->property("text").toString(), "16k downloads · 999 likes");

        // One quantisation picker at a time: opening another row's closes the first; Escape closes it.
        auto *library = page->property("library").value<ModelLibraryModel *>();
        QQuickItem *firstButton = view.item("quantButton_a/fits-GGUF");
        QQuickItem *secondButton = view.item("quantButton_b/gone-GGUF");
        QVERIFY(!hasOpenPopup(firstButton));
        view.click("quantButton_a/fits-GGUF");
        QTRY_VERIFY(isShown(view, "quantPicker"));
        QVERIFY(hasOpenPopup(firstButton));
        // The library model holds the name of the repository whose picker is open, and an empty
        // name when none is. Since there is one name, opening the second picker closes the first.
        QCOMPARE(library->quantPickerRepo(), "a/fits-GGUF");
        library->openQuantPicker("b/gone-GGUF"); // the open picker covers the next row's button
        QTRY_VERIFY(hasOpenPopup(secondButton));
        QTRY_VERIFY(!hasOpenPopup(firstButton));
        QTest::keyClick(view.window(), Qt::Key_Escape);
        QTRY_VERIFY(!hasOpenPopup(secondButton));
        // Escape closes the popup in the view, and this has to reach the model too, or it would
        // still name b/gone-GGUF with no picker open.
        QCOMPARE(library->quantPickerRepo(), QString());
    }

    void rowsWithoutAnEstimateShowNoFitBadge()
    {
        const QStringList popular = popularModels();
        // One name is installed and another is not, so the test needs at least two.
        QVERIFY(popular.size() >= 2);
        OllamaStandIn stand({popular[0]});
        QmlViewHarness view;
        QQuickItem *page = view.show("ModelLibraryView {}", {}, {1000, 900});
        QVERIFY(page);
        QQuickItem *installed = nullptr;
        // The row is fetched anew on each try, as it may not exist yet. Its chat button shows that
        // the model is known to be installed, so the missing badge and size button below are not
        // just a sign of a list still loading.
        QTRY_VERIFY((installed = view.item("ollamaRow_" + popular[0])) && isShownIn(installed, "chatButton"));
        QQuickItem *notInstalled = view.item("ollamaRow_" + popular[1]);
        QVERIFY(QmlViewHarness::find(notInstalled, "fitBadge"));
        QVERIFY(isShownIn(notInstalled, "sizeButton_" + popular[1]));
        QVERIFY(!QmlViewHarness::find(installed, "fitBadge"));
        QVERIFY(!isShownIn(installed, "sizeButton_" + popular[0]));

        // A typed name whose size the registry does not know: the loading badge goes, and no other comes.
        auto *library = page->property("library").value<ModelLibraryModel *>();
        library->setSearchText("nosuch-model:1b");
        // Checked without waiting: the look-up begins with the search text. This also makes sure
        // that the wait for its end below is not met before it has begun.
        QVERIFY(library->isCheckingCustomPullSize());
        QQuickItem *typed = nullptr;
        QTRY_VERIFY((typed = view.item("ollamaRow_nosuch-model:1b")) && isShown(view, "customPullRow"));
        QTRY_VERIFY(!library->isCheckingCustomPullSize());
        QVERIFY(!QmlViewHarness::find(typed, "fitLoadingBadge"));
        QVERIFY(!QmlViewHarness::find(typed, "fitBadge"));
    }

    void aFailedPullSaysWhyOnItsRow()
    {
        OllamaStandIn stand({});
        // Ollama reports the failure inside an answer with status 200, so the outcome has to be
        // read from the lines of the body. The line break is a separate literal because a raw
        // string would keep the backslash and the n as they are.
        stand.ollama.script("POST", "/api/pull",
                            {ScriptedResponse::text(200, R"({"error":"pull model manifest: file does not exist"})" "\n")});
        QmlViewHarness view;
        QQuickItem *page = view.show("ModelLibraryView {}", {}, {1000, 900});
        QVERIFY(page);
        page->property("library").value<ModelLibraryModel *>()->setSearchText("nosuch-model:1b");
        QQuickItem *typed = nullptr;
        QTRY_VERIFY((typed = view.item("ollamaRow_nosuch-model:1b")) && isShownIn(typed, "downloadButton"));
        view.click(QmlViewHarness::find(typed, "downloadButton"));

        const QString reason = "Error: pull model manifest: file does not exist";
        QQuickItem *drawn = nullptr;
        // Looks for the text as it is drawn inside this row, so that its colour can be checked as
        // well.
        QTRY_VERIFY((drawn = drawnText(typed, reason)));
        QCOMPARE(drawn->property("color").value<QColor>(), Theme::shared().colors()->destructive());
        QVERIFY(isShownIn(typed, "downloadButton")); // to try again
        // The same search over the whole window must end in this row too, which it would not if
        // the reason were first met elsewhere on the page.
        QVERIFY(typed->isAncestorOf(drawnText(view.window()->contentItem(), reason))); // on the row that asked

        // The next pull tells its own outcome in place of the first one's.
        stand.ollama.script("POST", "/api/pull", {ScriptedResponse::text(200, R"({"status":"pulling manifest"})" "\n")});
        view.click(QmlViewHarness::find(typed, "downloadButton"));
        QTRY_VERIFY(drawnText(typed, "Download failed: the download ended early"));
        QVERIFY(!drawnText(typed, reason));
    }

    void theInstallSheetScrollsOnlyWhenItsRunnersOverflow()
    {
        PrivateRunners runners;
        runners.install(LocalBackend::llamaCpp); // with every command shown, the runners fill more than the sheet
        // The same content is tried in two windows: 900 high it fits and shows no bar, 420 high it
        // overflows and shows one. Each pass makes a new view, so nothing carries over from the
        // sheet before.
        for (const auto &[height, overflows] : {std::pair{900, false}, std::pair{420, true}}) {
            QmlViewHarness view;
            QVERIFY(view.show("ModelLibraryView {}", {}, {1000, height}));
            view.click("installRunnersButton");
            QTRY_VERIFY(isShown(view, "installCopy_mlx"));
            // Layouts are worked out when the window is polished. Before that, the heights that
            // decide about the scroll bar may be out of date.
            QVERIFY(QQuickTest::qWaitForPolish(view.window()));
            QCOMPARE(isShown(view, "installSheetScrollBar"), overflows);
            QVERIFY(!isShown(view, "sheetScrollBar"));
        }
    }

    void withNothingInstalledTheSheetShowsEveryCommandWhole()
    {
        PrivateRunners runners;
        QmlViewHarness view;
        QVERIFY(view.show("ModelLibraryView {}", {}, {1000, 900}));
        view.click("installRunnersButton");
        QTRY_VERIFY(isShown(view, "installCopy_mlx"));
        QVERIFY(QQuickTest::qWaitForPolish(view.window()));
        // The bottom edge of the card before. Each card must begin at or below it, which proves
        // both the order and that no two overlap: if the first ends at 200, the second may start
        // at 200 or 212 but not at 190.
        qreal above = 0;
        for (const LocalBackend backend : {LocalBackend::ollama, LocalBackend::llamaCpp, LocalBackend::mlx}) {
            QQuickItem *card = view.item("installCard_" + rawValue(backend));
            QQuickItem *command = drawnText(card, installCommand(backend));
            QVERIFY2(command, qPrintable("not drawn: " + installCommand(backend)));
            // Rectangles are compared in scene coordinates, because the card, the command and the
            // button have different parents and their own positions can't be compared directly.
            const QRectF cardRect = sceneRect(card);
            QVERIFY2(cardRect.top() >= above, qPrintable(rawValue(backend) + " is out of order"));
            // Whole, on as many lines as it needs inside its box.
            QVERIFY(command->property("contentWidth").toReal() <= command->width() + 0.5);
            QVERIFY(sceneRect(command->parentItem()).contains(sceneRect(command)));
            // A wrapped command needs more height, so the box has to grow with the height of the
            // text and not keep that of one line.
            QVERIFY(command->parentItem()->height() >= command->property("contentHeight").toReal());
            QVERIFY2(cardRect.contains(sceneRect(command)) && cardRect.contains(sceneRect(view.item("installCopy_" + rawValue(backend)))),
                     qPrintable(rawValue(backend) + "'s command row leaves its card"));
            above = cardRect.bottom();
        }
    }

    void theInstallSheetCopiesOneCommandAtATime()
    {
        PrivateRunners runners;
        runners.install(LocalBackend::llamaCpp);
        QmlViewHarness view;
        QVERIFY(view.show("ModelLibraryView {}", {}, {1000, 900}));
        view.click("installRunnersButton");
        QTRY_VERIFY(isShown(view, "installSheetContent"));
        QTRY_VERIFY(isShown(view, "installCopy_ollama"));
        QVERIFY(!isShown(view, "installCopy_llamaCpp")); // installed: no command row
        view.click("installCopy_ollama");
        view.click("installCopy_mlx");
        QCOMPARE(QGuiApplication::clipboard()->text(), installCommand(LocalBackend::mlx));
        // Only the button clicked last says "Copied". The first goes back to "Copy" at once, and
        // the second does so after a while by itself.
        QCOMPARE(view.item("installCopy_ollama")->property("text").toString(), "Copy");
        QCOMPARE(view.item("installCopy_mlx")->property("text").toString(), "Copied");
        QTRY_COMPARE_WITH_TIMEOUT(view.item("installCopy_mlx")->property("text").toString(), "Copy", 5000);

        runners.install(LocalBackend::mlx);
        QVERIFY(isShown(view, "installCopy_mlx")); // the sheet does not look by itself
        // This look finds the MLX link made above, and its command row goes while the sheet stays
        // open.
        view.click("installSheetCheckAgain");
        QTRY_VERIFY(!isShown(view, "installCopy_mlx"));
        view.click("installSheetClose");
        QTRY_VERIFY(!isShown(view, "installSheetContent"));
    }

    // The sheet's header follows its rounded top corners: the very corner shows what lies behind the sheet.
    void theInstallSheetsTopCornersAreRound()
    {
        PrivateRunners runners;
        QmlViewHarness view;
        QVERIFY(view.show("ModelLibraryView {}", {}, {1000, 900}));
        view.click("installRunnersButton");
        QTRY_VERIFY(isShown(view, "installSheetContent"));
        QQuickItem *sheet = popupCardOf(view.item("installSheetContent"));
        // The sheet may still be growing as it opens. Only at full scale are its position and the
        // pixels grabbed below final.
        QTRY_COMPARE(sheet->scale(), 1.0);
        QVERIFY(QQuickTest::qWaitForPolish(view.window()));
        const QRect card = sceneRect(view.item("installSheetContent")).toRect();
        const QImage drawn = view.window()->grabWindow();
        // The reference colour is taken from the middle of the header, 4 pixels below its top edge
        // and far from both corners.
        const QColor header = drawn.pixelColor(card.center().x(), card.top() + 4);
        // QRect::right() is the last column inside, so both points lie one pixel in from their
        // edge: a card from 200 with a width of 600 ends at 799, and columns 201 and 798 are read.
        // With square corners both would have the header's colour.
        for (const int x : {card.left() + 1, card.right() - 1})
            QVERIFY2(drawn.pixelColor(x, card.top() + 1) != header, qPrintable(QString::number(x)));
        // At 30 pixels from the left edge the rounding is over, so the header's colour must be
        // back. This shows that the corners differ because of their shape.
        QCOMPARE(drawn.pixelColor(card.left() + 30, card.top() + 4), header);
    }

    void aRunnerPageShowsItsStatusAndInstallCard()
    {
        PrivateRunners runners;
        QmlViewHarness view;
        QVERIFY(view.show("LocalRunnerSettingsView { backend: \"llamaCpp\" }", {}, {800, 900}));
        QCOMPARE(view.item("runnerStatus")->property("text").toString(), "Not installed");
        QVERIFY(isShown(view, "installCommandCopy"));
        view.click("installCommandCopy");
        QCOMPARE(QGuiApplication::clipboard()->text(), installCommand(LocalBackend::llamaCpp));
        QCOMPARE(view.item("installCommandCopy")->property("text").toString(), "Copied");

        // The page still shows the runner as missing after the link is made, so the click on
        // "Check again" is what brings the new status.
        runners.install(LocalBackend::llamaCpp);
        view.click("runnerCheckAgain");
        QTRY_COMPARE(view.item("runnerStatus")->property("text").toString(), "Installed — starts automatically when you chat");
        QVERIFY(!isShown(view, "installCommandCopy"));
        QVERIFY(isShown(view, "chooseGGUFFileButton"));
        QVERIFY(isShown(view, "userModelRowsEmpty"));

        QQuickItem *field = view.item("addModelField");
        // With an empty field there is nothing to add, so the button is disabled until something
        // is typed.
        QVERIFY(!view.item("addModelButton")->isEnabled());
        field->forceActiveFocus();
        // A name the runner would take for an option stays in the field, with the reason drawn under it.
        const QString refused = "Not added: a model can't start with \"-\" — Llama.cpp would take it for one of its options.";
        view.type("-m");
        view.click("addModelButton");
        QTRY_VERIFY2(drawnText(view.window()->contentItem(), refused), "no reason is drawn for the refused name");
        // A refused name is kept so that it can be corrected, while an accepted one is cleared
        // from the field further down.
        QCOMPARE(field->property("text").toString(), "-m");
        // Laid out in the card under the field, on the window.
        const auto underTheField = [&] {
            const QRectF fieldRect = sceneRect(field);
            // The text is searched for on each call, because the item that draws it may appear or
            // move while the wait below repeats the check.
            const QQuickItem *drawn = drawnText(view.window()->contentItem(), refused);
            if (!drawn)
                return false;
            const QRectF reason = sceneRect(drawn);
            // The reason must start below the field, no further right than the field's left edge,
            // and end inside the window on all sides, so that no part of it is cut off.
            return reason.top() >= fieldRect.bottom() && reason.left() >= 0 && reason.left() <= fieldRect.left()
                && reason.right() <= view.window()->width() && reason.bottom() <= view.window()->height();
        };
        QTRY_VERIFY2(underTheField(), "the reason is not drawn under the field");
        // Emptying the field also takes the reason away, as it belonged to the refused name.
        field->setProperty("text", QString());
        QTRY_VERIFY(!drawnText(view.window()->contentItem(), refused));
        // Typed keys go to the item with the focus, which the click on the button may have taken
        // from the field.
        field->forceActiveFocus();
        view.type("org/some-gguf");
        QTRY_VERIFY(view.item("addModelButton")->isEnabled());
        view.click("addModelButton");
        // The record's id is the runner's prefix followed by the name as typed.
        QTRY_VERIFY(LocalAIManager::shared().record("llamacpp:org/some-gguf").has_value());
        QCOMPARE(field->property("text").toString(), QString());
        QTRY_VERIFY(isShown(view, "deleteRunnerModel_llamacpp:org/some-gguf"));
        // An item can be visible before it has its final place, and a click goes to a place in the
        // window. Waiting for a frame keeps the click from missing the new row's button.
        QSignalSpy frames(view.window(), &QQuickWindow::frameSwapped); // the new row laid out and drawn
        QVERIFY(frames.wait());
        view.click("deleteRunnerModel_llamacpp:org/some-gguf");
        // The first click only asks. The record is removed from the shared manager after the
        // confirmation, which also leaves no added model behind for a later test.
        QTRY_VERIFY(isShown(view, "alertMessage"));
        view.click("confirmButton");
        QTRY_VERIFY(!LocalAIManager::shared().record("llamacpp:org/some-gguf").has_value());
    }
};
// The test class with its Q_OBJECT macro is defined in a source file and not in a header, so the
// generated moc code has to be included after it.
OVRI_TEST(LocalViewsTest);

#include "tst_localviews.moc"

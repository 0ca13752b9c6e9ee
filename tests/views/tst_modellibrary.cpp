/*
 * Drives a ModelLibraryModel against the scripted Ollama, registry and Hugging Face endpoints of a
 * LibraryFixture and checks what the page would show. Each test builds its own fixture first and
 * the model on the fixture's manager after it, so the model goes before the manager it uses.
 * Answers are scripted before the step that asks for them. Results are then read from three sides:
 * the model's getters and rows, its signals, and the requests the endpoints recorded. Work that
 * needs the event loop is awaited with the QTRY macros, while a plain check right after a call
 * demands that the effect is immediate.
 */
#include "LibraryFixture.h"
#include "support/TaskRunner.h"
#include "support/TestMain.h"
#include "views/local/ModelLibraryModel.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

namespace {

// Gives one "search@limit" entry per recorded search, in the order received. A request without
// search text leaves the left side empty, so the trending list shows up as "@20" and a typed
// search as "old@25".
QStringList searchesOf(const LibraryFixture &f)
{
    QStringList searches;
    for (const RecordedRequest &request : f.requestsTo(f.hub, "/api/models"))
        searches.append(request.query().queryItemValue("search") + "@" + request.query().queryItemValue("limit"));
    return searches;
}

// Keeps the order of the result list, so comparing with it checks the ranking as well as the
// contents.
QStringList listed(const ModelLibraryModel &library)
{
    QStringList ids;
    for (const HFSearchResult &result : library.hfResultList())
        ids.append(result.id);
    return ids;
}

// The row the Hugging Face section shows for a listed repository.
HuggingFaceResultRow hfRow(ModelLibraryModel &library, const QString &repo)
{
    // A repository that is not listed gives a default row instead of failing. Wait for the list
    // before checking that a field is empty, or the check may pass on that default row.
    const qsizetype index = library.hfRows()->indexOf(repo);
    return index >= 0 ? library.hfRows()->rows().at(index) : HuggingFaceResultRow{};
}

// An unknown category gives an empty map, whose values read as false, zero or an empty list.
QVariantMap section(const ModelLibraryModel &library, const QString &category)
{
    for (const QVariant &entry : library.curatedSections()) {
        if (entry.toMap().value("category") == category)
            return entry.toMap();
    }
    return {};
}

} // namespace

// Qt Test runs each private slot as a test of its own. Because a class with Q_OBJECT is declared
// in a .cpp file, the generated .moc must be included after it, at the end of the file.
class ModelLibraryTest : public QObject {
    Q_OBJECT

private slots:
    void curatedCategoriesOpenOneAtATimeUntilASearchOpensAll()
    {
        LibraryFixture f;
        ModelLibraryModel library(*f.manager);
        const CuratedCatalog &catalog = LocalAIManager::curatedCatalog();
        QVERIFY(section(library, "Popular").value("expanded").toBool());
        const QString closed = catalog.categoryOrder.last();
        // A copy from before the toggle: a closed section reports how many models it has but hands
        // out none, and that count is what the opened list is measured against.
        const QVariantMap before = section(library, closed);
        QVERIFY(!before.value("expanded").toBool());
        QVERIFY(before.value("models").toList().isEmpty());
        QVERIFY(before.value("count").toInt() > 0);

        library.toggleCategory(closed);
        QVERIFY(section(library, closed).value("expanded").toBool());
        QCOMPARE(section(library, closed).value("models").toList().size(), before.value("count").toInt());
        // Opening asks the registry for the specs of its models, each once.
        QTRY_VERIFY(library.ollamaSpecsFetching().isEmpty());
        // Counted only after the fetching set is empty, since a request still under way would blur
        // the comparison below.
        const int asked = f.registry.requests().size();
        QVERIFY(asked > 0);
        // Closes and reopens the section. Only the opening asks, so the total doubles rather than
        // triples.
        library.toggleCategory(closed);
        library.toggleCategory(closed);
        QTRY_VERIFY(library.ollamaSpecsFetching().isEmpty());
        QCOMPARE(f.registry.requests().size(), asked + asked); // nothing came back, so they are asked again

        // The padding and capitals test two things: surrounding spaces are dropped from the name
        // offered for pulling, while its case is kept.
        library.setSearchText("  " + catalog.models.first().name.toUpper() + " ");
        for (const QVariant &entry : library.curatedSections()) {
            QVERIFY(entry.toMap().value("expanded").toBool());
            QVERIFY(!entry.toMap().value("canToggle").toBool());
        }
        // Other capitals are a name of their own; the exact name is the curated row's.
        QCOMPARE(library.customPullName(), catalog.models.first().name.toUpper());
        library.setSearchText(catalog.models.first().name);
        QCOMPARE(library.customPullName(), QString());
    }

    void aTypedNameIsLookedUpOnceTheTypingRests()
    {
        LibraryFixture f;
        f.scriptRegistry("mymodel", "latest", 4'000'000'000, "llama");
        ModelLibraryModel library(*f.manager);
        // The four texts follow each other without a turn of the event loop, so no rest timer can
        // fire between them. The loading state must already show after each one, before anything
        // has been requested.
        for (const QString &text : {"m", "my", "mym", "mymodel"}) {
            library.setSearchText(text);
            QVERIFY(library.isCheckingCustomPullSize());
            QVERIFY(library.ollamaRowState(library.customPullName(), -1).value("fitLoading").toBool());
        }
        QElapsedTimer sinceTyping;
        // Started after the last text was set, so the measured time can come out slightly shorter
        // than the real rest.
        sinceTyping.start();
        QTRY_VERIFY(!library.isCheckingCustomPullSize());
        QCOMPARE_GE(sinceTyping.elapsed(), 450); // half a second of rest, less a coarse timer's leeway and rounding
        // Shows that the prefixes were never looked up: a path with "mym" in place of "mymodel"
        // would fail here. The size check that follows proves that a look-up did take place.
        for (const RecordedRequest &request : f.registry.requests())
            QVERIFY2(request.path().startsWith("/v2/library/mymodel/"), qPrintable(request.path()));
        QCOMPARE(library.customPullSize(), std::optional<qint64>(4'000'000'000));
        const QVariantMap state = library.ollamaRowState("mymodel", -1);
        QVERIFY(!state.value("fit").toMap().value("headline").toString().isEmpty());
        QCOMPARE(state.value("specs").toString(), "8B · Q4_K_M · llama");
        QCOMPARE(state.value("action").toString(), "download");

        // A name the registry does not know ends with no badge at all.
        library.setSearchText("unknown");
        QTRY_VERIFY(!library.isCheckingCustomPullSize());
        QVERIFY(library.ollamaRowState("unknown", -1).value("fit").isNull());
        QVERIFY(!library.ollamaRowState("unknown", -1).value("fitLoading").toBool());
    }

    void aFinishedPullOpensAChatOnlyWhileThePageIsShown()
    {
        LibraryFixture f;
        const QByteArray progress = "{\"status\":\"pulling abc\",\"completed\":50,\"total\":200}\n{\"status\":\"success\"}\n";
        f.ollama.script("POST", "/api/pull", {ScriptedResponse::text(200, progress)});
        // Held by pointer so that the page can be destroyed in the middle of a pull while the
        // manager lives on.
        auto library = std::make_unique<ModelLibraryModel>(*f.manager);
        QSignalSpy chats(library.get(), &ModelLibraryModel::startChatRequested);
        // Scripted before the pull, because the installed models are read again once it succeeds
        // and the row can only turn to "chat" if the new model is in that list.
        f.scriptOllamaModels({{"qwen3:8b", 5'000'000'000}});
        library->pull("qwen3:8b");
        QVERIFY(f.manager->isPulling());
        // While one pull runs, the rows of other models cannot start a second one.
        QCOMPARE(library->ollamaRowState("llama3.2", 2'000'000'000).value("downloadEnabled").toBool(), false);
        QTRY_COMPARE(chats.count(), 1);
        QCOMPARE(chats.first().first().toString(), "ollama:qwen3:8b");
        QCOMPARE(library->ollamaRowState("qwen3:8b", 1).value("action").toString(), "chat");

        // The page goes while its pull runs: the model arrives, no chat opens.
        ScriptedResponse slow = ScriptedResponse::text(200, progress).inPieces(20);
        // The pauses keep the pull running past the destruction of the page below; an answer sent
        // in one go would not test that case.
        slow.pause = std::chrono::milliseconds(30);
        f.ollama.script("POST", "/api/pull", {slow});
        f.scriptOllamaModels({{"qwen3:8b", 5'000'000'000}, {"phi4", 9'000'000'000}});
        int chatsAfterLeaving = 0;
        // Counts from zero, apart from the spy, which already holds the chat of the first pull.
        QObject::connect(library.get(), &ModelLibraryModel::startChatRequested, [&] { ++chatsAfterLeaving; });
        library->pull("phi4");
        library.reset();
        // Both waits look at the manager, which carries the pull to its end without the page.
        QTRY_VERIFY(!f.manager->isPulling());
        QTRY_VERIFY(f.manager->installedOllamaModelId("phi4").has_value());
        QCOMPARE(chatsAfterLeaving, 0);
    }

    void theHuggingFaceSearchWaitsAndTheNewestListWins()
    {
        LibraryFixture f;
        // Without an installed runner the Hugging Face body would read "missing" instead of
        // "loading".
        f.install(LocalBackend::llamaCpp);
        f.manager->detectInstalledBackends();
        ScriptedResponse slowFirst = searchAnswer({"old/one-GGUF"});
        // Must stay well above the 400 ms typing rest: "new" is typed after this request went out,
        // waits its own rest and still has to be answered first.
        slowFirst.headPause = std::chrono::milliseconds(1500);
        // The answers are used in the order of the requests: the trending list, then "old", then
        // "new".
        f.hub.script("GET", "/api/models", {searchAnswer({"trend/a-GGUF"}), slowFirst, searchAnswer({"new/two-GGUF"})});
        ModelLibraryModel library(*f.manager);
        library.setSearchText("  ");
        QCOMPARE(searchesOf(f), QStringList()); // the Ollama source asks Hugging Face nothing
        library.setSource("huggingFace");
        QCOMPARE(library.hfBody(), "loading");
        QTRY_COMPARE(listed(library), QStringList{"trend/a-GGUF"});
        QCOMPARE(library.hfHeader(), "Trending on Hugging Face");
        QCOMPARE(searchesOf(f), QStringList{"@20"});
        library.setSource("ollama");
        library.setSource("huggingFace");
        QCOMPARE(searchesOf(f), QStringList{"@20"}); // the trending list stays

        // Three texts in a row lead to a single request, for the last of them. Together with the
        // trending request that makes two.
        for (const QString &text : {"o", "ol", "old"})
            library.setSearchText(text);
        QElapsedTimer sinceTyping;
        sinceTyping.start();
        QTRY_COMPARE(searchesOf(f).size(), 2);
        QCOMPARE_GE(sinceTyping.elapsed(), 360); // 400 ms of rest, less a coarse timer's leeway and rounding
        QCOMPARE(searchesOf(f).last(), "old@25");
        QVERIFY(library.isSearchingHF());
        // Typed while the answer for "old" is still held back, so two searches overlap.
        library.setSearchText("new");
        QTRY_COMPARE(listed(library), QStringList{"new/two-GGUF"});
        QCOMPARE(library.hfHeader(), "Search results");
        // The older query's answer comes later and changes nothing.
        QTRY_COMPARE(f.hub.openConnections(), 0);
        // The wait ends early with true as soon as the list differs, so the negation demands that
        // it stays the same for the full 500 ms.
        QVERIFY(!QTest::qWaitFor([&] { return listed(library) != QStringList{"new/two-GGUF"}; }, 500));
        QVERIFY(!library.isSearchingHF());
    }

    void sizesLandAsTheyComeEachOnItsOwnRowAndAFailedLookUpLeavesNoBadge()
    {
        LibraryFixture f;
        f.install(LocalBackend::llamaCpp);
        f.manager->detectInstalledBackends();
        // One repository for each outcome: a usable size, a 404, and a file of zero bytes, which
        // counts as having no size.
        f.hub.script("GET", "/api/models", {searchAnswer({"a/fits-GGUF", "b/gone-GGUF", "c/empty-GGUF"})});
        f.scriptTree("a/fits-GGUF", {{"m-Q8_0.gguf", 900'000'000}, {"m-Q4_K_M.gguf", 500'000'000}});
        f.scriptTree("b/gone-GGUF", {}, 404);
        f.scriptTree("c/empty-GGUF", {{"m-Q4_K_M.gguf", 0}});
        ModelLibraryModel library(*f.manager);
        // The spies are attached before the source changes, so that the first insertion is caught
        // too.
        QSignalSpy inserted(library.hfRows(), &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(library.hfRows(), &QAbstractItemModel::dataChanged);
        QSignalSpy reset(library.hfRows(), &QAbstractItemModel::modelReset);
        library.setSource("huggingFace");
        QTRY_COMPARE(listed(library).size(), 3);
        QTRY_VERIFY(library.hfSizesFetching().isEmpty());
        // Comparing the whole hash shows that the two failures leave no entry at all, not even a
        // zero. The one size kept is the Q4_K_M file's 500'000'000, not the 900'000'000 of Q8_0.
        QCOMPARE(library.hfSizes(), (QHash<QString, qint64>{{"a/fits-GGUF", 500'000'000}}));
        QVERIFY(!hfRow(library, "a/fits-GGUF").fit.isNull());
        for (const QString &repo : {"b/gone-GGUF", "c/empty-GGUF"}) {
            QVERIFY(hfRow(library, repo).fit.isNull());
            QVERIFY(!hfRow(library, repo).fitLoading);
        }
        QCOMPARE(hfRow(library, "a/fits-GGUF").counts, "16k downloads · 999 likes");
        // The list came in as rows; each answer then changed its own row and no other.
        QCOMPARE(reset.count(), 0);
        QCOMPARE(library.hfRows()->rowCount(), 3);
        QVERIFY(inserted.count() >= 1);
        // Failed look-ups count as well, since they end the loading state of their row.
        QCOMPARE(changed.count(), 3);
        QSet<int> changedRows;
        for (const QList<QVariant> &signal : std::as_const(changed)) {
            // The first two arguments of dataChanged are the top left and bottom right index.
            // Equal ones mean that a single row was reported, and three signals covering rows 0, 1
            // and 2 mean one for each row.
            const auto first = signal.at(0).value<QModelIndex>(), last = signal.at(1).value<QModelIndex>();
            QCOMPARE(first, last);
            changedRows.insert(first.row());
        }
        QCOMPARE(changedRows, (QSet<int>{0, 1, 2}));
    }

    void formatsChooseTheirRunnerAndTheirList()
    {
        LibraryFixture f;
        f.hub.script("GET", "/api/models", {searchAnswer({"mlx-community/x"})});
        ModelLibraryModel library(*f.manager);
        library.setSource("huggingFace");
        // No runner is installed yet, so the body says so, although the search is still sent.
        QCOMPARE(library.hfBody(), "missing");
        QCOMPARE(library.hfRunner(), "llamaCpp");
        QTRY_COMPARE(searchesOf(f).size(), 1);
        const int asked = f.hub.requests().size();
        // Choosing the format already in use must not search again.
        library.chooseFormat("gguf");
        QCOMPARE(f.hub.requests().size(), asked);
        library.chooseFormat("mlx");
        QCOMPARE(library.hfRunner(), "mlx");
        QTRY_VERIFY(f.requestsTo(f.hub, "/api/models").last().query().queryItemValue("filter") == "mlx");
        // Detecting the runner is enough to move the body from "missing" to "results", with no new
        // choice of source or format.
        f.install(LocalBackend::mlx);
        f.manager->detectInstalledBackends();
        QTRY_COMPARE(library.hfBody(), "results");

        // MLX: Download adds the repository and asks for a chat with it at once.
        QSignalSpy chats(&library, &ModelLibraryModel::startChatRequested);
        library.downloadHF("mlx-community/x");
        QCOMPARE(chats.count(), 1);
        QCOMPARE(chats.first().first().toString(), "mlx:mlx-community/x");
        QCOMPARE(hfRow(library, "mlx-community/x").downloadedId, "mlx:mlx-community/x");
        QVERIFY(hfRow(library, "mlx-community/x").fit.isNull());

        // Nothing matched: the text names the format, once the search is over.
        f.hub.script("GET", "/api/models", {searchAnswer({})});
        library.setSearchText("zzz");
        QTRY_COMPARE(library.hfBody(), "noMatch");
        QCOMPARE(library.noMatchText(), "No MLX models matched — try different words.");
    }

    void theQuantisationPickerListsSmallestFirstAndDownloadsTheChoice()
    {
        LibraryFixture f;
        f.install(LocalBackend::llamaCpp);
        f.manager->detectInstalledBackends();
        f.hub.script("GET", "/api/models", {searchAnswer({"o/m-GGUF"})});
        // Nine files become seven rows: the split part and the mmproj file are left out. Two files
        // share a size of 4'368'439'552 bytes, shown as 4.4 GB. The two q6_k files would get the
        // same label, so their paths tell them apart.
        f.scriptTree("o/m-GGUF", {{"m-Q8_0.gguf", 8'000'000'000}, {"m-IQ4_XS.gguf", 4'368'439'552},
                                  {"m-Q4_K_M.gguf", 4'368'439'552}, {"m-00001-of-00002.gguf", 1}, {"mmproj.gguf", 1},
                                  {"m.gguf", 9'000'000'000}, {"m-tuned.gguf", 9'100'000'000},
                                  {"a/m-q6_k.gguf", 6'000'000'000}, {"b/m-q6_k.gguf", 6'100'000'000}});
        // Sent slowly so that the download can be seen in progress and cancelled before it is
        // complete.
        f.hub.script("GET", "/o/m-GGUF/resolve/main/m-Q8_0.gguf", {[] {
                         ScriptedResponse slow = ScriptedResponse::text(200, QByteArray(4096, 'x')).inPieces(16);
                         slow.pause = std::chrono::milliseconds(50);
                         return slow;
                     }()});
        ModelLibraryModel library(*f.manager);
        library.setSource("huggingFace");
        QTRY_COMPARE(listed(library), QStringList{"o/m-GGUF"});
        library.openQuantPicker("o/m-GGUF");
        // An invalid value means the files are still being looked up. An empty list, as for
        // "o/split" below, means the look-up is over and found nothing to offer.
        QCOMPARE(library.quantOptions(), QVariant());
        QTRY_VERIFY(library.quantOptions().isValid());
        QStringList rows;
        for (const QVariant &row : library.quantOptions().toList())
            rows.append(row.toMap().value("label").toString() + " " + row.toMap().value("size").toString());
        // Each file as what it is: a known quantisation, one as its name writes it, else its name or path.
        QCOMPARE(rows, (QStringList{"IQ4_XS 4.4 GB", "Q4_K_M 4.4 GB", "a/m-q6_k.gguf 6.0 GB", "b/m-q6_k.gguf 6.1 GB",
                                    "Q8_0 8.0 GB", "m.gguf 9.0 GB", "m-tuned.gguf 9.1 GB"}));

        library.chooseQuant("m-Q8_0.gguf");
        // Choosing a file closes the picker, and the row then shows the download in place of the
        // fit badge.
        QCOMPARE(library.quantPickerRepo(), QString());
        QVERIFY(hfRow(library, "o/m-GGUF").hasDownload);
        QVERIFY(hfRow(library, "o/m-GGUF").fit.isNull());
        QTRY_VERIFY(hfRow(library, "o/m-GGUF").fraction > 0);
        library.cancelHFDownload("o/m-GGUF");
        QTRY_VERIFY(!hfRow(library, "o/m-GGUF").hasDownload);

        // A repository without single-file models offers nothing; the list is kept for the page's life.
        f.scriptTree("o/split", {{"m-00001-of-00002.gguf", 1}});
        library.openQuantPicker("o/split");
        QTRY_COMPARE(library.quantOptions(), QVariant(QVariantList()));
        const int asked = f.hub.requests().size();
        library.closeQuantPicker();
        library.openQuantPicker("o/split");
        // Checked without waiting: a kept list is there at once on reopening, even when it is
        // empty.
        QCOMPARE(library.quantOptions(), QVariant(QVariantList()));
        QCOMPARE(f.hub.requests().size(), asked);
    }

    void deletionsWaitForTheirConfirmation()
    {
        LibraryFixture f;
        f.scriptOllamaModels({{"llama3.2:latest", 2'000'000'000}});
        // Loads the Ollama model before the page exists, so that its records start with one Ollama
        // model and, last, one MLX model.
        TaskRunner::run(f.manager->refreshOllamaModels(false));
        f.manager->addUserModel(LocalBackend::mlx, "org/model", false);
        ModelLibraryModel library(*f.manager);
        QCOMPARE(library.localRecords().size(), 2);
        QCOMPARE(library.localRecords().last().toMap().value("line").toString(), "MLX · " + f.manager->userModels().first().detail);
        QCOMPARE(library.localRecords().last().toMap().value("linkTarget").toString(), "org/model");

        library.requestDeletion("mlx:org/model");
        QVERIFY(library.hasPendingDeletion());
        QVERIFY(library.deletionMessage().endsWith(" will be removed. Downloaded files in the app's models folder are deleted too."));
        // Cancelling must leave the manager's model in place; asking for a deletion removes
        // nothing by itself.
        library.cancelDeletion();
        QCOMPARE(f.manager->userModels().size(), 1);
        library.requestDeletion("mlx:org/model");
        library.confirmDeletion();
        QVERIFY(!library.hasPendingDeletion());
        // The MLX entry is gone at once, while the Ollama deletion below goes through a server
        // request and has to be awaited.
        QCOMPARE(library.localRecords().size(), 1);

        f.ollama.script("DELETE", "/api/delete", {ScriptedResponse::json(200, "{}")});
        // The list read after the deletion must no longer hold the model, or the record would
        // stay.
        f.scriptOllamaModels({});
        library.requestDeletion(f.manager->ollamaModels().first().id);
        QVERIFY(library.deletionMessage().contains("(frees 2.0 GB)"));
        library.confirmDeletion();
        QTRY_COMPARE(library.localRecords().size(), 0);
        // The server is sent the full Ollama name with its tag.
        QCOMPARE(f.requestsTo(f.ollama, "/api/delete").first().json().value("model").toString(), "llama3.2:latest");
    }
};
OVRI_TEST(ModelLibraryTest);

#include "tst_modellibrary.moc"

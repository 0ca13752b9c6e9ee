/*
 * Tries model search, file listing, file choice and downloading against a scripted server on
 * loopback instead of the public service. ScriptedHub points the lookups at that server through an
 * environment variable. A typical test scripts replies by path, runs a lookup with TaskRunner or a
 * download through the manager, and then checks the result, the requests the server recorded and
 * the files in the models folder. Downloads report through signals and a final callback, so their
 * tests keep the event loop turning while they wait. The last test downloads in child processes,
 * because it needs programs that quit or are killed half way.
 */
#include "LocalFixture.h"

#include "local/HuggingFaceLookups.h"
#include "platform/PartialFile.h"
#include "support/FileSizeLimit.h"
#include "support/ScriptedHttpServer.h"
#include "support/ScriptedServerThread.h"
#include "support/TaskRunner.h"
#include "support/TestMain.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

namespace {

// Builds the JSON of a repository listing. A negative size leaves the "size" field out, so
// {"Model.GGUF", -1} becomes an entry whose size is unknown.
QByteArray tree(const QList<QPair<QString, qint64>> &files)
{
    QJsonArray entries;
    for (const auto &[path, size] : files)
        entries.append(size < 0 ? QJsonObject{{"type", "file"}, {"path", path}} : QJsonObject{{"type", "file"}, {"path", path}, {"size", size}});
    return QJsonDocument(entries).toJson(QJsonDocument::Compact);
}

// Gives the message a lookup fails with, or an empty string if it succeeds, so a comparison with
// an expected message fails in that case too. Other exception types pass through.
QString failureOf(QCoro::Task<QList<GGUFFile>> task)
{
    try {
        TaskRunner::run(std::move(task));
    } catch (const UserFacingError &error) {
        return error.text();
    }
    return QString();
}

// Hugging Face on a scripted loopback server.
struct ScriptedHub : LocalFixture {
    // Declared before the variable that needs its address. The base class has already built the
    // manager by then, so the manager's downloads depend on the address being read later than its
    // construction.
    ScriptedHttpServer hub;
    ScopedEnvironment endpoint{"OVRI_HUGGINGFACE_URL", hub.url().toString().toUtf8()};

    void scriptTree(const QString &repo, const QByteArray &listing, int status = 200)
    {
        hub.script("GET", "/api/models/" + repo + "/tree/main", {ScriptedResponse::json(status, listing)});
    }

    // Starts a download and waits for its end, however long a busy machine takes over it (a 200 MB one under
    // the sanitizers took over a minute); the id the callback got. The answer lives apart from this frame:
    // a callback that comes after the wait gave up must not write into it.
    std::optional<QString> download(const QString &repo, std::optional<GGUFFile> file = std::nullopt)
    {
        struct Answer {
            bool called = false;
            std::optional<QString> id;
        };
        const auto answer = std::make_shared<Answer>();
        manager->startHFDownload(repo, std::move(file), [answer](std::optional<QString> result) {
            answer->called = true;
            answer->id = std::move(result);
        });
        // The wait's own result is not looked at: running out of time gives nullopt, just as a
        // failed download does.
        QTest::qWaitFor([&] { return answer->called; }, 300'000);
        return answer->id;
    }
};

} // namespace

// QTest::addColumn needs these types known to the meta-type system, and the macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(ScriptedResponse)
Q_DECLARE_METATYPE(GGUFFile)

class HuggingFaceTest : public QObject {
    Q_OBJECT

private slots:
    void searchSendsItsItemsInOrderAndReadsTheWholeReply()
    {
        // The three replies are served in turn, one for each search below.
        ScriptedHub f;
        f.hub.script("GET", "/api/models", {ScriptedResponse::json(200, R"([{"id":"a/b","downloads":7,"likes":2},{"id":"c/d"}])"),
                                            ScriptedResponse::json(200, R"([{"id":"a/b"},{"downloads":3}])"),
                                            ScriptedResponse::json(200, R"([{"id":"a/b","downloads":1e300}])")});
        // Counts that the reply leaves out are read as 0, as for "c/d".
        QCOMPARE(TaskRunner::run(HuggingFace::search("", HFModelFormat::gguf, 20)),
                 (QList<HFSearchResult>{{"a/b", 7, 2}, {"c/d", 0, 0}}));
        // The second reply has a sound entry beside one without an id, and the whole result is
        // empty: one unreadable entry discards the reply. The search text is full of characters
        // that would break up a query string if sent unescaped.
        QVERIFY(TaskRunner::run(HuggingFace::search("llama 3&x=+", HFModelFormat::mlx, 5)).isEmpty());
        QVERIFY(TaskRunner::run(HuggingFace::search("", HFModelFormat::gguf, 1)).isEmpty()); // a count past 2^53
        QCOMPARE(f.hub.requests()[0].target, "/api/models?filter=gguf&pipeline_tag=text-generation&sort=downloads&limit=20");
        // Space, &, = and + arrive percent-encoded. A bare & would start a new item, and a bare +
        // could be read as a space.
        QCOMPARE(f.hub.requests()[1].target,
                 "/api/models?filter=mlx&pipeline_tag=text-generation&sort=downloads&limit=5&search=llama%203%26x%3D%2B");
    }

    void theListingKeepsSingleFileModels()
    {
        ScriptedHub f;
        f.scriptTree("org/M-GGUF", tree({{"README.md", 10}, {"model-Q4_K_M.gguf", 3}, {"model-q4_k_m-00001-of-00002.gguf", 1},
                                         {"mmproj-vision.gguf", 1}, {"Model.GGUF", -1}, {"x-Q8_0.gguf", 1}}));
        // Left out are the README, the part of a split model and the mmproj file. The extension
        // matches in either case, a missing size becomes 0, and the order of the listing is kept.
        QCOMPARE(TaskRunner::run(HuggingFace::fetchGGUFCandidates("org/M-GGUF")),
                 (QList<GGUFFile>{{"model-Q4_K_M.gguf", 3}, {"Model.GGUF", 0}, {"x-Q8_0.gguf", 1}}));
        // The same files, smallest first: 0, 1, 3.
        QCOMPARE(TaskRunner::run(HuggingFace::listGGUFFiles("org/M-GGUF")),
                 (QList<GGUFFile>{{"Model.GGUF", 0}, {"x-Q8_0.gguf", 1}, {"model-Q4_K_M.gguf", 3}}));
        QCOMPARE(TaskRunner::run(HuggingFace::resolveGGUFFile("org/M-GGUF")).path, "model-Q4_K_M.gguf");

        f.scriptTree("org/Split", tree({{"m-00001-of-00002.gguf", 1}, {"mmproj.gguf", 1}}));
        QCOMPARE(failureOf(HuggingFace::fetchGGUFCandidates("org/Split")),
                 "Llama.cpp couldn't start: that repo has no single-file GGUF models");
        // Neither value is usable as a file size: 1e300 doesn't fit a 64-bit integer and -1 is
        // negative. Unlike a missing size, either one makes the whole listing unreadable.
        for (const QByteArray size : {"1e300", "-1"}) {
            f.scriptTree("org/Odd", R"([{"path":"a.gguf","size":)" + size + "}]");
            QCOMPARE(failureOf(HuggingFace::fetchGGUFCandidates("org/Odd")),
                     "Llama.cpp couldn't start: couldn't read that Hugging Face repo — check the name");
        }
        f.scriptTree("org/Gone", R"({"error":"Repository not found"})", 404);
        QCOMPARE(failureOf(HuggingFace::fetchGGUFCandidates("org/Gone")),
                 "Llama.cpp couldn't start: couldn't read that Hugging Face repo — check the name");
        // The ".." parts would lead the request to a different API path. The unchanged request
        // count shows that the name is refused before anything is sent.
        const int asked = f.hub.requests().size();
        QCOMPARE(failureOf(HuggingFace::fetchGGUFCandidates("org/../../api")),
                 "Llama.cpp couldn't start: couldn't read that Hugging Face repo — check the name");
        QCOMPARE(f.hub.requests().size(), asked);
    }

    void theFileChoicePrefersCommonQuantisationsThenTheSmallest_data()
    {
        QTest::addColumn<QByteArray>("listing");
        QTest::addColumn<QString>("chosen");
        // Q4_K_M wins with 2 bytes against 1, so a preferred label outranks size. In the next row
        // neither label is preferred and 3 bytes beat 6; in the last row sizes tie and the first
        // listed file wins.
        QTest::newRow("preference over size") << tree({{"m-Q8_0.gguf", 1}, {"m-Q4_K_M.gguf", 2}}) << "m-Q4_K_M.gguf";
        QTest::newRow("smallest") << tree({{"m-Q6_K.gguf", 6}, {"m-IQ3_XS.gguf", 3}}) << "m-IQ3_XS.gguf";
        QTest::newRow("first of equals") << tree({{"a-F16.gguf", 3}, {"b-F32.gguf", 3}}) << "a-F16.gguf";
    }
    void theFileChoicePrefersCommonQuantisationsThenTheSmallest()
    {
        QFETCH(QByteArray, listing);
        QFETCH(QString, chosen);
        ScriptedHub f;
        f.scriptTree("o/r", listing);
        QCOMPARE(TaskRunner::run(HuggingFace::resolveGGUFFile("o/r")).path, chosen);
    }

    void labelsAndMLXSizes()
    {
        // A known label is found in either case and returned in capitals, even where the name goes
        // on after it: "q4_0_4_4" gives Q4_0. Names without a known label give an empty string.
        QCOMPARE(HuggingFace::quantLabel("m-q4_0_4_4.gguf"), "Q4_0");
        QCOMPARE(HuggingFace::quantLabel("m-Q2_K_S.gguf"), "Q2_K");
        for (const QString &name : {"m-Q5_K_S.gguf", "m-Q6_K.gguf", "m-IQ4_XS.gguf", "m-F16.gguf"})
            QCOMPARE(HuggingFace::quantLabel(name), QString());

        ScriptedHub f;
        f.scriptTree("o/mlx", tree({{"model-00001-of-00002.safetensors", 3'000'000'000}, {"model-00002-of-00002.safetensors", 1'000'000'000},
                                    {"config.json", 5}}));
        // The two weight files add up to 4,000,000,000 and config.json's 5 bytes are not counted.
        // The sum is past a signed 32-bit integer, so sizes have to stay 64-bit throughout.
        QCOMPARE(TaskRunner::run(HuggingFace::resolveMLXRepoSize("o/mlx")), 4'000'000'000);
    }

    void aDownloadFollowsARedirectAndBecomesALlamaCppModel()
    {
        ScriptedHub f;
        const QByteArray piece(64 * 1024, 'g');
        // 209,715,200 bytes, which the status texts round to 210 MB in decimal units. It makes
        // 3,200 pieces of 64 KiB.
        const qint64 size = 200LL * 1024 * 1024;
        ScriptedServerThread cdn([&](ScriptedHttpServer &server) {
            ScriptedResponse body = ScriptedResponse::text(200, QByteArray());
            body.pieces = QList<QByteArray>(size / piece.size(), piece); // one shared buffer
            body.chunkedEncoding = true; // no length announced: progress is measured against the listing
            server.script("GET", "/blob", {body});
        });
        f.hub.script("GET", "/org/Model-GGUF/resolve/main/Model.Q4_K_M.gguf", {ScriptedResponse::redirect(302, cdn.url("/blob"))});

        int reports = 0;
        QStringList statuses;
        QObject watcher; // goes before what it writes to
        connect(f.manager.get(), &LocalAIManager::hfDownloadsChanged, &watcher, [&] {
            ++reports;
            statuses << f.manager->hfDownloads().value("org/Model-GGUF").status;
        });
        const std::optional<QString> id = f.download("org/Model-GGUF", GGUFFile{"Model.Q4_K_M.gguf", size});
        // The slash in the repository name becomes "_", and "__" separates it from the file name,
        // which keeps equally named files of different repositories apart.
        const QString destination = f.manager->modelsFolder() + "/org_Model-GGUF__Model.Q4_K_M.gguf";
        QVERIFY2(id, qPrintable(statuses.join(" | ")));
        QCOMPARE(id, "llamacpp:" + destination);
        QCOMPARE(QFileInfo(destination).size(), size);
        QCOMPARE(QDir(f.manager->modelsFolder()).entryList(QDir::Files), QStringList{"org_Model-GGUF__Model.Q4_K_M.gguf"});
        // With 3,200 pieces arriving, a report for each would far exceed this limit; progress may
        // be reported once per whole percent, 0 to 100.
        QVERIFY2(reports <= 104, qPrintable(QString::number(reports))); // start, downloading, ≤ 101 steps, ready
        QCOMPARE(statuses.first(), "Starting download…");
        QCOMPARE(statuses[1], "Downloading 210 MB…");
        QVERIFY(statuses.contains("Downloading 210 MB — 42%"));
        QCOMPARE(f.manager->hfDownloads().value("org/Model-GGUF"),
                 (ModelDownloadState{"Ready — it's under \"On this computer\"", 1.0, false, true}));

        // Both names drop the owner "org". The display name adds the quantisation, while the id
        // used in requests does not.
        const LocalModelRecord record = *f.manager->record(*id);
        QCOMPARE(record.displayName, "Model-GGUF · Q4_K_M");
        QCOMPARE(record.detail, "210 MB · from org/Model-GGUF");
        QCOMPARE(record.requestModelId, "Model-GGUF");
        QCOMPARE(f.manager->downloadedModelId("org/Model-GGUF"), *id);
        // "org/Model" is the beginning of a downloaded repository's name, so this catches a lookup
        // that matches by prefix.
        QCOMPARE(f.manager->downloadedModelId("org/Model"), std::nullopt);

        // Again: the file in place is taken as it is.
        const int asked = f.hub.requests().size();
        QCOMPARE(f.download("org/Model-GGUF", GGUFFile{"Model.Q4_K_M.gguf", size}), id);
        QCOMPARE(f.hub.requests().size(), asked);
        // Taking the existing file must not register the same model a second time.
        QCOMPARE(f.manager->userModels().size(), 1);
    }

    void filesAreCalledWhatTheyAre_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("label");
        QTest::newRow("known") << "Model.Q4_K_M.gguf" << "Q4_K_M";
        // Files whose quantisation begins with a known label are named by their own.
        QTest::newRow("ARM repack 4_4") << "model-q4_0_4_4.gguf" << "Q4_0_4_4";
        QTest::newRow("ARM repack 4_8") << "model-Q4_0_4_8.gguf" << "Q4_0_4_8";
        QTest::newRow("ARM repack 8_8") << "model-Q4_0_8_8.gguf" << "Q4_0_8_8";
        QTest::newRow("large embeddings") << "Model-Q2_K_L.gguf" << "Q2_K_L";
        QTest::newRow("small K") << "Model-Q2_K_S.gguf" << "Q2_K_S";
        QTest::newRow("importance matrix") << "Model-IQ4_XS.gguf" << "IQ4_XS";
        // The label comes from the file's name and not from its folder "Q6", and is given in
        // capitals.
        QTest::newRow("in a folder") << "Q6/model.q6_k.gguf" << "Q6_K";
        // "Qwen2" also starts with Q and contains a digit, but must not be taken for a
        // quantisation.
        QTest::newRow("name with Q and digits") << "Qwen2-7B-Q5_K_S.gguf" << "Q5_K_S";
        QTest::newRow("half precision") << "model-bf16.gguf" << "BF16";
        QTest::newRow("known, run into the name") << "modelq4_k_m.gguf" << "Q4_K_M";
        QTest::newRow("ternary") << "model-TQ1_0.gguf" << "TQ1_0";
        // With no quantisation in the name, the file name itself is the label, without its folder,
        // as the next row shows.
        QTest::newRow("none written") << "llama-2-7b.gguf" << "llama-2-7b.gguf";
        QTest::newRow("none, in a folder") << "sub/tuned.gguf" << "tuned.gguf";
    }
    void filesAreCalledWhatTheyAre()
    {
        QFETCH(QString, path);
        QFETCH(QString, label);
        QCOMPARE(HuggingFace::choiceLabel(path), label);
    }

    void failedDownloadsLeaveNoFile_data()
    {
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::addColumn<GGUFFile>("file");
        QTest::addColumn<int>("spaceLeft"); // bytes a file may grow to; 0 for no limit
        QTest::addColumn<QString>("status");
        QTest::newRow("not found") << ScriptedResponse::json(404, "{}") << GGUFFile{"m-Q4_0.gguf", 4} << 0
                                   << "Failed: HTTP 404";
        QTest::newRow("not allowed") << ScriptedResponse::json(401, "{}") << GGUFFile{"m-Q4_0.gguf", 4} << 0
                                     << "Failed: HTTP 401";
        QTest::newRow("short") << ScriptedResponse::text(200, "abc") << GGUFFile{"m-Q4_0.gguf", 4} << 0
                               << "Failed: the file's size (3 bytes) doesn't match the listing (4 bytes)";
        // The length is right, so the size check passes and the checksum alone can reveal the
        // difference: the listing has the hash of "abce", the server sends "abcd".
        QTest::newRow("damaged") << ScriptedResponse::text(200, "abcd")
                                 << GGUFFile{"m-Q4_0.gguf", 4, QString(QCryptographicHash::hash("abce", QCryptographicHash::Sha256).toHex())}
                                 << 0 << "Failed: the file's checksum doesn't match the listing";
        // Out of room part way (a file size limit stands for a full disk): the system's reason is told.
        const QByteArray large(256 * 1024, 'x');
        // 262,144 bytes are sent against a limit of 100,000. Here the second piece crosses the
        // limit; in the next row a hundred pieces of 1,000 bytes fill it exactly and the one after
        // is too much.
        QTest::newRow("no room, large pieces") << ScriptedResponse::text(200, large).inPieces(64 * 1024)
                                               << GGUFFile{"m-Q4_0.gguf", large.size()} << 100'000
                                               << "Failed: couldn't write the model file: File too large";
        QTest::newRow("no room, small pieces") << ScriptedResponse::text(200, large).inPieces(1000)
                                               << GGUFFile{"m-Q4_0.gguf", large.size()} << 100'000
                                               << "Failed: couldn't write the model file: File too large";
    }
    void failedDownloadsLeaveNoFile()
    {
        QFETCH(ScriptedResponse, answer);
        QFETCH(GGUFFile, file);
        QFETCH(int, spaceLeft);
        QFETCH(QString, status);
        ScriptedHub f;
        f.hub.script("GET", "/o/r/resolve/main/" + file.path, {answer});
        std::optional<FileSizeLimit> limit;
        if (spaceLeft > 0)
            limit.emplace(spaceLeft);
        QCOMPARE(f.download("o/r", file), std::nullopt);
        // Lifted as soon as the download has ended, so the checks below run without it.
        limit.reset();
        // A failed download keeps its entry, with the reason and no fraction, so that the reason
        // can still be shown.
        QCOMPARE(f.manager->hfDownloads().value("o/r"), (ModelDownloadState{status, std::nullopt, true, false}));
        QVERIFY(QDir(f.manager->modelsFolder()).entryList(QDir::Files).isEmpty());
        QVERIFY(f.manager->userModels().isEmpty());
    }

    void aCancelledDownloadLeavesNothing()
    {
        ScriptedHub f;
        // A hundred pieces of 10 bytes with 100 ms between them take about 10 s, which leaves time
        // to cancel in the middle.
        ScriptedResponse slow = ScriptedResponse::text(200, QByteArray(1000, 'x')).inPieces(10);
        slow.pause = std::chrono::milliseconds(100);
        f.hub.script("GET", "/o/r/resolve/main/m.gguf", {slow});
        bool called = false;
        // Starts with a value, so that finding nullopt later proves the callback delivered it.
        std::optional<QString> id = "unset";
        f.manager->startHFDownload("o/r", GGUFFile{"m.gguf", 1000}, [&](std::optional<QString> result) {
            called = true;
            id = result;
        });
        // The repository's first download is still running, so this start is ignored and its
        // callback must not be called.
        f.manager->startHFDownload("o/r", std::nullopt, [](std::optional<QString>) { QFAIL("a second start runs"); });
        // Some progress has to be seen first; otherwise the cancel could come before any data and
        // there would be nothing to clean up.
        QTRY_VERIFY(f.manager->hfDownloads().value("o/r").fraction.value_or(0) > 0);
        f.manager->cancelHFDownload("o/r");
        QTRY_VERIFY(called);
        QCOMPARE(id, std::nullopt);
        // Cancelling removes the entry altogether, where a failure would leave one with its
        // reason.
        QVERIFY(!f.manager->hfDownloads().contains("o/r"));
        QVERIFY(QDir(f.manager->modelsFolder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }

    // A partial file is removed when the program quits in the middle of its download, and one that a killed
    // program left behind is removed at the next start; a download under way elsewhere keeps its own, and
    // the finished files stay.
    void partialFilesDoNotOutliveTheirProgram()
    {
        LocalFixture f;
        const QString models = f.manager->modelsFolder();
        // Hidden files are listed too, so a partial file can't go unnoticed under a dotted name.
        const auto filesLeft = [&] { return QDir(models).entryList(QDir::Files | QDir::Hidden); };
        QProcess quitting;
        // The child gets this fixture's data folder, so both programs work on the same models
        // folder.
        quitting.start(MODEL_DOWNLOAD_CHILD, {"quit", f.dataFolder()});
        QVERIFY(quitting.waitForFinished(60'000));
        QCOMPARE(quitting.readAllStandardOutput(), "downloading\n");
        QCOMPARE(quitting.exitStatus(), QProcess::NormalExit);
        QCOMPARE(quitting.exitCode(), 0);
        QCOMPARE(filesLeft(), QStringList());

        QProcess killed;
        killed.start(MODEL_DOWNLOAD_CHILD, {"wait", f.dataFolder()});
        // The child prints its line once the partial file exists, so the kill is sure to leave one
        // behind.
        QVERIFY(killed.waitForReadyRead(60'000));
        QCOMPARE(killed.readAllStandardOutput(), "downloading\n");
        killed.kill();
        QVERIFY(killed.waitForFinished(60'000));
        QString error;
        // This name has the same ".part-" form as the killed child's file, so the clean-up can't
        // decide by name alone. The pointer keeps the file in use by this process until the test
        // ends.
        const std::unique_ptr<PartialFile> underWay = PartialFile::create(models + "/o_r__n.gguf.part-0123456789ab", error);
        QVERIFY2(underWay, qPrintable(error));
        QFile finished(models + "/o_r__done.gguf");
        QVERIFY(finished.open(QIODevice::WriteOnly));
        finished.close();
        // The killed child's partial file, the one under way and the finished model.
        QCOMPARE(filesLeft().size(), 3);

        // Builds a new manager on the same folder. The files are checked right after it, without
        // waiting, so the clean-up has to be done by the time the manager is constructed.
        f.restart();
        QCOMPARE(filesLeft(), QStringList({"o_r__done.gguf", "o_r__n.gguf.part-0123456789ab"}));
    }
};

OVRI_TEST(HuggingFaceTest);
#include "tst_huggingface.moc"

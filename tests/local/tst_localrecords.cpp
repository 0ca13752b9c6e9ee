/*
 * Checks the plain values beneath the local runners: raw names, the JSON form of records, brand
 * guesses, the curated catalogue, install commands and error texts. No runner is started.
 * Catalogue tests write JSON into a temporary folder, load it, and compare either the result or
 * the message of the Defect thrown. The install test reads each command stage by stage, keeping a
 * list of the programs available so far, and then looks its packages up with apt-cache.
 */
#include "LocalBackendMetaType.h"
#include "local/BrandGuess.h"
#include "local/CuratedOllamaCatalog.h"
#include "local/LocalAIError.h"
#include "local/LocalModelRecord.h"
#include "local/OllamaKeepAliveDuration.h"
#include "support/TestMain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>


namespace {

// A catalogue file with these models (and the category order given) in a temporary folder.
QString catalogFile(const QTemporaryDir &dir, const QByteArray &json)
{
    const QString path = dir.path() + QStringLiteral("/CuratedOllamaModels.json");
    // The file is flushed and closed when this object goes out of scope, so the returned path can
    // be read at once. The folder belongs to the caller, who must keep it until loading is done.
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(json);
    return path;
}

// Returns the message of the defect, or an empty string when the catalogue loads. An empty string
// starts with none of the expected messages, so a defect that goes unnoticed fails the test. Other
// exceptions are not caught.
QString defectOf(const QString &path)
{
    try {
        CuratedOllamaCatalog::load(path);
    } catch (const CuratedOllamaCatalog::Defect &defect) {
        return QString::fromUtf8(defect.what());
    }
    return QString();
}

} // namespace

class LocalRecordsTest : public QObject {
    Q_OBJECT

private slots:
    void backendsAndKeepAliveReadOnlyTheirRawValues()
    {
        QCOMPARE(localBackendFromRawValue("llamaCpp"), LocalBackend::llamaCpp);
        // Raw values are matched with their case. "llamacpp" is the prefix used in model ids, not
        // the name of the backend.
        QCOMPARE(localBackendFromRawValue("llamacpp"), std::nullopt);
        QCOMPARE(baseURL(LocalBackend::mlx).toString(), "http://127.0.0.1:8587/v1");
        // "-1" is a choice of its own, not an error. "10m" looks like a duration but isn't one of
        // those offered, so it gives nothing.
        QCOMPARE(keepAliveFromText("-1"), OllamaKeepAliveDuration::untilRestart);
        QCOMPARE(keepAliveFromText("10m"), std::nullopt);
    }

    void recordWritesOnlyPresentFieldsAndNeedsTheRequiredOnes()
    {
        // contextLength and addedAt are left unset on purpose, for the checks on missing keys
        // below. Designated initializers must follow the order in which the fields are declared.
        const LocalModelRecord record{.id = "llamacpp:/m/phi.gguf", .requestModelId = "/m/phi.gguf",
                                      .backend = LocalBackend::llamaCpp, .displayName = "phi.gguf",
                                      .detail = "GGUF file on this computer", .source = "/m/phi.gguf", .isFile = true};
        const QJsonObject json = toJson(record);
        QCOMPARE(json.value("backend").toString(), "llamaCpp");
        // An unset optional leaves its key out altogether; it is not written as null.
        QVERIFY(!json.contains("contextLength"));
        QVERIFY(!json.contains("addedAt"));
        // Reading back what was written gives an equal record, so nothing is lost on the way.
        QCOMPARE(fromJson<LocalModelRecord>(json), record);

        QJsonObject withoutDetail = json;
        withoutDetail.remove("detail");
        QVERIFY_THROWS_EXCEPTION(DecodeError, fromJson<LocalModelRecord>(withoutDetail));
        QJsonObject lowerCaseBackend = json;
        // An unknown backend makes the whole record unreadable; there is no fallback to some
        // default backend.
        lowerCaseBackend["backend"] = "llamacpp";
        QVERIFY_THROWS_EXCEPTION(DecodeError, fromJson<LocalModelRecord>(lowerCaseBackend));
    }

    void brandIsGuessedFromTheCatalogueThenKeywords_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("brand"); // empty: none
        QTest::newRow("case ignored") << "Llama3.2:3B" << "meta";
        // The name holds both keywords. The order of the checks decides, not the position in the
        // name, so llama wins although deepseek comes first.
        QTest::newRow("llama before deepseek") << "deepseek-r1-distill-llama" << "meta";
        QTest::newRow("mixtral before hermes") << "nous-hermes2-mixtral" << "mistral";
        // The name contains "llama", yet it is a community model, so the keyword must not give it
        // the brand meta. "dolphin-mistral" below is the same case for mistral.
        QTest::newRow("community tinyllama") << "tinyllama" << "";
        QTest::newRow("community dolphin") << "dolphin-mistral" << "";
        QTest::newRow("community vicuna") << "vicuna:7b" << "";
        // Two letters are too little to go by, so the keyword includes the dash: "yi:34b" gets no
        // brand, "yi-coder" does.
        QTest::newRow("yi needs a dash") << "yi:34b" << "";
        QTest::newRow("yi-coder") << "yi-coder" << "zeroOneAI";
        // Found in the catalogue despite its case, and the entry has no brand. That settles it,
        // and the keywords are not tried.
        QTest::newRow("curated without brand wins") << "LLAVA:7b" << "";
        // The keyword would say meta. The catalogue below gives this name a brand that doesn't fit
        // it, so the result shows which source was used.
        QTest::newRow("curated brand wins") << "smol-llama" << "qwen";
        QTest::newRow("nothing known") << "mysterymodel" << "";
    }
    void brandIsGuessedFromTheCatalogueThenKeywords()
    {
        QFETCH(QString, name);
        QFETCH(QString, brand);
        CuratedCatalog catalog;
        // One entry without a brand and one with; just the names and brands matter to the guess.
        catalog.models = {{"llava:7b", "", "", 1, std::nullopt, "Vision"}, {"smol-llama", "", "", 1, ProviderBrand::qwen, "Popular"}};
        const std::optional<ProviderBrand> guessed = BrandGuess::forName(name, catalog);
        // No brand becomes an empty string, to match the column of the table.
        QCOMPARE(guessed ? rawValue(*guessed) : QString(), brand);
    }

    void catalogueDefectsStopWithTheirMessages_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("message"); // how the message starts
        // The object is left open, without its closing brace, so that a row can append a brand and
        // close it itself.
        const QByteArray entry = R"({"name":"m","blurb":"b","approxSize":"1 GB","sizeBytes":1,"category":"Popular")";
        // Messages are compared by their start. What the decoder adds after the colon is left
        // open.
        QTest::newRow("no category order") << QByteArray(R"({"models":[]})")
                                           << "CuratedOllamaModels.json failed to decode — check its structure against CuratedOllamaCatalog.File: ";
        QTest::newRow("brand in the wrong case") << QByteArray(R"({"categoryOrder":["Popular"],"models":[)" + entry + R"(,"brand":"Meta"}]})")
                                                 << "CuratedOllamaModels.json: \"m\" references brand \"Meta\", which isn't a real ProviderBrand case. "
                                                    "Fix the JSON entry, or add `case Meta` to ProviderBrand in ModelCatalog if it's a real new company.";
        // A number written as a string is refused, not converted.
        QTest::newRow("size of the wrong type") << QByteArray(R"({"categoryOrder":[],"models":[{"name":"m","blurb":"b","approxSize":"1","sizeBytes":"1","category":"c"}]})")
                                                << "CuratedOllamaModels.json failed to decode";
    }
    void catalogueDefectsStopWithTheirMessages()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString defect = defectOf(catalogFile(dir, json));
        QVERIFY2(defect.startsWith(message), qPrintable(defect));
        // A missing file is a defect as well. The message names the catalogue's usual file, not
        // the path that was asked for, which ends in absent.json here.
        QVERIFY(defectOf(dir.path() + "/absent.json").startsWith("CuratedOllamaModels.json is missing from the app bundle"));
    }

    void catalogueWithoutBrandIsAcceptedAndTheShippedOneIsSound()
    {
        QTemporaryDir dir;
        // Two liberties are allowed at once: a key nobody knows ("extra") and an entry without a
        // brand.
        const CuratedCatalog small = CuratedOllamaCatalog::load(catalogFile(dir, R"({"categoryOrder":["Popular"],"extra":1,"models":[{"name":"m","blurb":"b","approxSize":"1 GB","sizeBytes":5000000000,"category":"Popular"}]})"));
        QCOMPARE(small.models.size(), 1);
        // Five billion doesn't fit into 32 bits, whose unsigned limit is 4294967295, so the size
        // has to be kept in 64.
        QCOMPARE(small.models[0].sizeBytes, 5000000000);
        QCOMPARE(small.models[0].brand, std::nullopt);

        const CuratedCatalog shipped = CuratedOllamaCatalog::loadOrFail();
        QVERIFY(shipped.categoryOrder.contains("Popular"));
        // Grouping shows just the categories named in the order, so a shipped model with any other
        // category would never appear in the library.
        for (const CuratedOllamaModel &model : shipped.models)
            QVERIFY2(shipped.categoryOrder.contains(model.category), qPrintable(model.name));
    }

    void installCommandsWorkOnDebian_data()
    {
        QTest::addColumn<LocalBackend>("backend");
        QTest::addColumn<QString>("command");
        // Ollama's install script unpacks its archive with zstd, which is not on a fresh system either.
        QTest::newRow("Ollama") << LocalBackend::ollama
                                << "sudo apt install curl zstd && curl -fsSL https://ollama.com/install.sh | sh";
        // No Debian package: its download page stands in for a command.
        QTest::newRow("llama.cpp") << LocalBackend::llamaCpp << "https://github.com/ggml-org/llama.cpp/releases";
        // The quotes matter: without them a shell may take the square brackets for a file name
        // pattern.
        QTest::newRow("MLX") << LocalBackend::mlx << "sudo apt install pipx && pipx install \"mlx-lm[cpu]\"";
    }
    // Treats the command as text and never runs it. pipx passes the check against pip because the
    // pattern wants a blank right after pip or pip3.
    void installCommandsWorkOnDebian()
    {
        QFETCH(LocalBackend, backend);
        QFETCH(QString, command);
        QCOMPARE(installCommand(backend), command);
        // Whether a backend is installed from a page must agree with the text itself, since a link
        // can't be run as a command.
        QCOMPARE(installsFromPage(backend), command.startsWith("https://"));
        // The system's pip refuses to install into it; Python tools go through pipx.
        QVERIFY(!QRegularExpression("(^|[ ;&|])pip3? ").match(command).hasMatch());
        // Every program it runs is on every Debian system or installed by the command before its use (curl,
        // for one, is not there by default).
        if (!installsFromPage(backend)) {
            // The list grows as the stages are read. For Ollama, "apt install curl zstd" adds both
            // names, so the curl of the next stage is present, and sh was there from the start.
            // With the stages swapped, curl would fail.
            QStringList present{"sh", "sudo", "apt"};
            for (const QString &stage : command.split(QRegularExpression("&&|\\|"))) {
                QStringList words = stage.split(' ', Qt::SkipEmptyParts);
                // sudo just passes the work on; the program to look for is the word after it.
                if (words.value(0) == "sudo")
                    words.removeFirst();
                QVERIFY2(present.contains(words.value(0)), qPrintable(words.value(0) + " may be missing when it runs"));
                // Takes a package to provide a program of the same name, as curl and pipx do. A
                // package whose program is named differently would need its own entry.
                if (words.value(0) == "apt" && words.value(1) == "install")
                    present += words.mid(2);
            }
        }
        // Every package an apt command names is one this system's package lists know.
        static const QRegularExpression aptInstall("apt(-get)? install ([^;&|]+)");
        // The second group of the pattern holds the packages, up to the next ; & or |. The
        // llama.cpp link has no match, so the loop doesn't run for it.
        for (QRegularExpressionMatchIterator it = aptInstall.globalMatch(command); it.hasNext();) {
            for (const QString &package : it.next().captured(2).split(' ', Qt::SkipEmptyParts)) {
                // Skipping ends this row here, after the checks on the command text have already
                // passed.
                if (QStandardPaths::findExecutable("apt-cache").isEmpty())
                    QSKIP("no apt-cache here to look the Debian packages up with");
                QProcess lookUp;
                lookUp.start("apt-cache", {"show", package});
                // This also fails when the program can't be started or takes longer than a minute.
                QVERIFY(lookUp.waitForFinished(60000));
                // Success of the program alone isn't enough; its output must also hold the record
                // of the package.
                QVERIFY2(lookUp.exitCode() == 0 && lookUp.readAllStandardOutput().contains("Package: " + package.toUtf8()),
                         qPrintable(package + " is no Debian package"));
            }
        }
    }

    void errorsSayWhatToDo()
    {
        // A command is quoted in the parentheses as it is, while a download page gets "download it
        // from" in front, as the next check shows.
        QCOMPARE(LocalAIError::notInstalled(LocalBackend::mlx).text(),
                 "MLX isn't installed on this computer. Install it (sudo apt install pipx && pipx install \"mlx-lm[cpu]\") "
                 "— see Settings → MLX.");
        QCOMPARE(LocalAIError::notInstalled(LocalBackend::llamaCpp).text(),
                 "Llama.cpp isn't installed on this computer. Install it (download it from "
                 "https://github.com/ggml-org/llama.cpp/releases) — see Settings → Llama.cpp.");
        // The reason given is appended unchanged.
        QCOMPARE(LocalAIError::startFailed(LocalBackend::llamaCpp, "boom").text(), "Llama.cpp couldn't start: boom");
    }
};

OVRI_TEST(LocalRecordsTest);
#include "tst_localrecords.moc"

/*
 * Pins down the exact wording, grouping and links that ModelLibraryText and
 * LocalBackendPresentation produce for local models. Helpers in the unnamed namespace build small
 * models and records by hand and flatten grouped results into one string, so an expected result
 * fits in a single literal. Two tests are tables: QTest runs the slot once for each row that the
 * slot of the same name plus _data adds. The others compare a few fixed calls directly. The class
 * has no fields, so no slot depends on another having run.
 */
#include "local/LocalBackendPresentation.h"
#include "local/ModelLibraryText.h"
#include "support/TestMain.h"

#include <QTest>

namespace {

using ModelLibraryText::CuratedGroup;

// Sets just the fields that grouping and searching are tested on. With the default blurb an entry
// can be found by its name or category alone.
CuratedOllamaModel curated(const QString &name, const QString &category, const QString &blurb = QString())
{
    CuratedOllamaModel model;
    model.name = name;
    model.category = category;
    model.blurb = blurb;
    return model;
}

// "Category: name name | Category: name" for the groups.
QString describe(const QList<CuratedGroup> &groups)
{
    QStringList parts;
    for (const CuratedGroup &group : groups) {
        QStringList names;
        // The groups hold pointers, not copies, so the models must still be alive here. The
        // grouping test keeps its catalog in a local variable until the comparison is over.
        for (const CuratedOllamaModel *model : group.models)
            names.append(model->name);
        // A group without models would come out as "Vision: ", so an empty group that slips into
        // the result fails the comparison.
        parts.append(group.category + QStringLiteral(": ") + names.join(QLatin1Char(' ')));
    }
    // No groups at all gives an empty string, which is what the "no match" row expects.
    return parts.join(QStringLiteral(" | "));
}

// Fills in what a displayed record needs. source and isFile stay at their defaults, so a test
// about repositories sets them afterwards.
LocalModelRecord record(LocalBackend backend, const QString &displayName, const QString &detail)
{
    LocalModelRecord model;
    model.id = idPrefix(backend) + QStringLiteral(":") + displayName;
    model.backend = backend;
    model.displayName = displayName;
    model.detail = detail;
    return model;
}

} // namespace

// QTest finds the private slots through the meta-object. The class is declared in a .cpp, so that
// code has to come from the .moc include at the end; without it the program does not link.
class LibraryTextTest : public QObject {
    Q_OBJECT

private slots:
    void specsLines_data()
    {
        using Text = std::optional<QString>;
        QTest::addColumn<Text>("paramSize");
        QTest::addColumn<Text>("quantization");
        QTest::addColumn<Text>("family");
        QTest::addColumn<std::optional<qint64>>("context");
        QTest::addColumn<Text>("line");
        // With nothing known there is no line at all (nullopt), which is not the same as an empty
        // line.
        QTest::newRow("nothing") << Text() << Text() << Text() << std::optional<qint64>() << Text();
        // Zero and negative contexts count as unknown and are left out, instead of showing as "0
        // context".
        QTest::newRow("no context") << Text() << Text() << Text() << std::optional<qint64>(0) << Text();
        QTest::newRow("negative context") << Text() << Text() << Text() << std::optional<qint64>(-4) << Text();
        QTest::newRow("all four") << Text("8B") << Text("Q4_K_M") << Text("llama") << std::optional<qint64>(8192)
                                  << Text("8B · Q4_K_M · llama · 8K context");
        QTest::newRow("below a thousand") << Text() << Text() << Text("qwen") << std::optional<qint64>(999)
                                          << Text("qwen · 999 context");
        // Thousands are cut, not rounded: 1999 / 1000 gives 1, so "1K" and not "2K". formatCount
        // below does round, and writes a small k.
        QTest::newRow("remainder dropped") << Text() << Text() << Text() << std::optional<qint64>(1999) << Text("1K context");
        // The divisor is 1000, not 1024: 131072 gives 131K, where 1024 would give 128K.
        QTest::newRow("context alone") << Text() << Text() << Text() << std::optional<qint64>(131072) << Text("131K context");
        // A value that is present but empty still counts as a part, so the result is an empty line
        // and not nullopt.
        QTest::newRow("empty parameter size") << Text("") << Text() << Text() << std::optional<qint64>() << Text("");
    }
    void specsLines()
    {
        using Text = std::optional<QString>;
        QFETCH(Text, paramSize);
        QFETCH(Text, quantization);
        QFETCH(Text, family);
        QFETCH(std::optional<qint64>, context);
        QFETCH(Text, line);
        QCOMPARE(ModelLibraryText::specsLine(paramSize, quantization, family, context), line);
    }

    void countsAndSizes()
    {
        // The unit is chosen before rounding. 999999 is below a million, so it is 999.999
        // thousands and rounds to "1000k", not "1.0M". 15600 rounds up to 16k, and millions keep
        // one decimal.
        const QList<QPair<qint64, QString>> counts{{-3, "-3"},          {999, "999"},        {1000, "1k"},
                                                   {15600, "16k"},      {999999, "1000k"},   {1000000, "1.0M"},
                                                   {2345678, "2.3M"}};
        for (const auto &[count, text] : counts)
            QCOMPARE(ModelLibraryText::formatCount(count), text);
        // Decimal gigabytes: 4368439552 / 1000000000 is 4.37, shown as 4.4; binary units would
        // give 4.1. Sizes below one gigabyte keep the unit, as 0.9 GB shows.
        QCOMPARE(ModelLibraryText::gigabytes(4368439552), "4.4 GB");
        QCOMPARE(ModelLibraryText::gigabytes(943000000), "0.9 GB");
    }

    void curatedGroupsFollowTheOrderAndTheSearch_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("groups");
        // Groups follow categoryOrder, while models inside a group keep the order of the catalog.
        QTest::newRow("empty") << "" << "Popular: llama3.2 qwen2.5:7b | Code: qwen2.5-coder";
        QTest::newRow("blanks only") << " \t " << "Popular: llama3.2 qwen2.5:7b | Code: qwen2.5-coder";
        // The search is trimmed and ignores case. Popular stays but loses llama3.2, and
        // "hidden-qwen" matches by name yet stays out because its category is not in the order.
        QTest::newRow("name, any case, trimmed") << "  QWEN " << "Popular: qwen2.5:7b | Code: qwen2.5-coder";
        // "tiny" occurs in no name or category here, just in the blurb of llama3.2.
        QTest::newRow("blurb") << "tiny" << "Popular: llama3.2";
        QTest::newRow("category name keeps all its models") << "code" << "Code: qwen2.5-coder";
        QTest::newRow("no match") << "zzz" << "";
    }
    void curatedGroupsFollowTheOrderAndTheSearch()
    {
        QFETCH(QString, search);
        QFETCH(QString, groups);
        CuratedCatalog catalog;
        // "Vision" has no models; "Hidden" and "popular" are not in the order and never show.
        catalog.categoryOrder = {"Popular", "Vision", "Code"};
        // The two Popular models stand apart, with Code and Hidden between them, so grouping has
        // to gather them and cannot rely on neighbours.
        catalog.models = {curated("llama3.2", "Popular", "A tiny model"), curated("qwen2.5-coder", "Code"),
                          curated("hidden-qwen", "Hidden"), curated("qwen2.5:7b", "Popular"),
                          curated("other", "popular")};
        QCOMPARE(describe(ModelLibraryText::groupCurated(catalog, search)), groups);
    }

    void pagesAndRepositories()
    {
        // The tag after the colon is dropped, since the page belongs to the model and not to one
        // of its tags.
        QCOMPARE(ModelLibraryText::ollamaLibraryPage("llama3.2:3b"), QUrl("https://ollama.com/library/llama3.2"));
        // With nothing before the colon, the first piece that isn't empty is used as the name.
        QCOMPARE(ModelLibraryText::ollamaLibraryPage(":3b"), QUrl("https://ollama.com/library/3b"));
        QCOMPARE(ModelLibraryText::huggingFacePage("org/model-GGUF"), QUrl("https://huggingface.co/org/model-GGUF"));

        // For a record that is no file, the source is the repository itself.
        LocalModelRecord fromHub = record(LocalBackend::mlx, "m", "");
        fromHub.source = "mlx-community/m";
        QCOMPARE(ModelLibraryText::huggingFaceRepo(fromHub), std::optional<QString>("mlx-community/m"));
        LocalModelRecord file = record(LocalBackend::llamaCpp, "m.gguf", "GGUF file on this computer");
        file.source = "/models/m.gguf";
        file.isFile = true;
        QCOMPARE(ModelLibraryText::huggingFaceRepo(file), std::nullopt);
        // A file downloaded from Hugging Face links to the repository it came from.
        LocalModelRecord downloaded = record(LocalBackend::llamaCpp, "m · Q4_K_M", "4.4 GB · from org/m-GGUF");
        // For a file the source is a path and can't be returned as the repository. This one has an
        // underscore where org/m-GGUF has its slash; the detail spells the repository in full.
        downloaded.source = "/models/org_m-GGUF__m.Q4_K_M.gguf";
        downloaded.isFile = true;
        QCOMPARE(ModelLibraryText::huggingFaceRepo(downloaded), std::optional<QString>("org/m-GGUF"));
        // The source is set here too, but it is an Ollama name, so there is no Hugging Face page
        // to offer.
        LocalModelRecord ollama = record(LocalBackend::ollama, "llama3", "");
        ollama.source = "llama3";
        QCOMPARE(ModelLibraryText::huggingFaceRepo(ollama), std::nullopt);
    }

    void deletionMessagesSayWhatGoes()
    {
        // The freed size comes from the record's detail: "2.0 GB on this computer" turns into
        // "frees 2.0 GB".
        QCOMPARE(ModelLibraryText::deletionMessage(record(LocalBackend::ollama, "llama3.2", "2.0 GB on this computer")),
                 "llama3.2 will be removed from this computer (frees 2.0 GB). You can download it again anytime.");
        // The %2 in the name must come out untouched. Chained QString::arg calls would take it for
        // a place marker and put a later argument there.
        QCOMPARE(ModelLibraryText::deletionMessage(record(LocalBackend::mlx, "Mac Model %2", "from a/b")),
                 "Mac Model %2 will be removed. Downloaded files in the app's models folder are deleted too.");
        // A model's own name is never rewritten.
        QVERIFY(ModelLibraryText::deletionMessage(record(LocalBackend::ollama, "Mac-llm", "1 GB")).startsWith("Mac-llm "));
    }

    void runnerTextsSpeakOfThisSystem()
    {
        for (const LocalBackend backend : allLocalBackends) {
            for (const QString &text : {LocalBackendPresentation::tagline(backend), LocalBackendPresentation::missingRunnerText(backend),
                                        LocalBackendPresentation::addModelNote(backend)}) {
                // The search is case sensitive: "machine" passes, while "Machine" at the start of
                // a sentence would fail. The text is the failure message, so it shows which
                // sentence is meant.
                QVERIFY2(!text.contains(QLatin1String("Mac")) && !text.contains(QLatin1String("Homebrew")), qPrintable(text));
            }
        }
        QCOMPARE(LocalBackendPresentation::tagline(LocalBackend::ollama),
                 "Run models you've pulled with Ollama — private, on this computer.");
        // Ollama offers no example to type, so its placeholder is empty; llama.cpp shows a
        // repository in the form it accepts.
        QVERIFY(LocalBackendPresentation::addModelPlaceholder(LocalBackend::ollama).isEmpty());
        QCOMPARE(LocalBackendPresentation::addModelPlaceholder(LocalBackend::llamaCpp), "ggml-org/gemma-3-1b-it-GGUF");
    }
};
OVRI_TEST(LibraryTextTest);

#include "tst_librarytext.moc"

/*
 * Checks how a model's size is weighed against memory, disk and processor, and how CPU load is
 * worked out from two readings of tick counters. The verdicts come from a table: a row gives a
 * size, a backend and made-up machine figures, which go through ModelFitEstimator::assess, and
 * both texts and the verdict are compared. Two of the sampler tests write their own proc/stat
 * under a temporary root handed to SystemFacts. Their order of writes and samples matters, because
 * the sampler measures against the reading it kept from before.
 */
#include "LocalBackendMetaType.h"
#include "local/CPULoadSampler.h"
#include "local/ModelFitEstimator.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// QTest stores table cells as meta-types, so a type has to be known there before addColumn, newRow
// and QFETCH can carry it.
Q_DECLARE_METATYPE(ModelFitEstimator::Machine)
Q_DECLARE_METATYPE(ModelFitVerdict)

namespace {

// 16 × 2^30 bytes, which the decimal units in the expected texts show as "17 GB".
constexpr qint64 macMemory = 17'179'869'184;

// Builds a machine with an Intel processor, so no row gets past the MLX check on Apple Silicon. An
// empty disk means the free space is unknown, which differs from 0 bytes free.
ModelFitEstimator::Machine machine(qint64 available, std::optional<qint64> disk, qint64 total = macMemory)
{
    return {.totalMemory = total, .availableMemory = available, .freeDisk = disk, .isAppleSilicon = false};
}

// Replaces the counters under the fake root. The parameters run user, system, idle, nice, but the
// line written runs user, nice, system, idle: writeStat(root, 130, 60, 850, 60) gives "cpu  130 60
// 60 850 0 …". The file is closed on return, so a sample taken afterwards sees the whole line.
void writeStat(const QString &root, quint64 user, quint64 system, quint64 idle, quint64 nice)
{
    QDir().mkpath(root + "/proc");
    QFile file(root + "/proc/stat");
    // On failure QVERIFY returns from this helper, not from the calling test, which is why the
    // helper has to return void.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QStringLiteral("cpu  %1 %2 %3 %4 0 0 0 0 0 0\n").arg(user).arg(nice).arg(system).arg(idle).toLatin1());
}

} // namespace

class ModelFitTest : public QObject {
    Q_OBJECT
private slots:
    // The expected texts fit a need of the size plus the larger of 2 GB and a quarter of the size.
    // For 4.7 GB the quarter is 1.175 GB, so 2 GB is added and the need is 6.7 GB; for 20 GB the
    // quarter is 5 GB, giving 25 GB.
    void assessGivesTheVerdictAndItsTexts_data()
    {
        // Cells must follow the column order with exactly these types, hence 0LL and -5LL in the
        // rows: a plain int would not match a qint64 column.
        QTest::addColumn<qint64>("size");
        QTest::addColumn<LocalBackend>("backend");
        QTest::addColumn<ModelFitEstimator::Machine>("figures");
        QTest::addColumn<ModelFitVerdict>("verdict");
        QTest::addColumn<QString>("headline");
        QTest::addColumn<QString>("detail");

        const auto ollama = LocalBackend::ollama;
        const QString unknownDetail = "Couldn't determine this model's size ahead of time.";
        QTest::newRow("zero size") << 0LL << ollama << machine(0, 0) << ModelFitVerdict::tight << "Size unknown"
                                   << unknownDetail;
        // An unknown size wins over the processor check; otherwise this row would say "Needs Apple
        // Silicon".
        QTest::newRow("negative size, MLX on Intel")
            << -5LL << LocalBackend::mlx << machine(0, 0) << ModelFitVerdict::tight << "Size unknown" << unknownDetail;
        // Memory and disk are ample here, so the processor alone decides.
        QTest::newRow("MLX on Intel") << 1'000'000'000LL << LocalBackend::mlx << machine(macMemory, 1LL << 50)
                                      << ModelFitVerdict::tooBig << "Needs Apple Silicon"
                                      << "MLX models only run on Apple Silicon Macs (M1 or later). This computer has "
                                         "an Intel processor.";
        QTest::newRow("worked example, fits") << 4'700'000'000LL << ollama << machine(8'000'000'000, 100'000'000'000)
                                              << ModelFitVerdict::comfortable << "Fits well"
                                              << "Needs roughly 6.7 GB of RAM — you have 8.0 GB free right now.";
        const QString tightDetail = "Needs roughly 6.7 GB of RAM — you have 5.0 GB free right now out of 17 GB "
                                    "total. Closing other apps first may help.";
        QTest::newRow("worked example, tight") << 4'700'000'000LL << LocalBackend::llamaCpp
                                               << machine(5'000'000'000, 100'000'000'000) << ModelFitVerdict::tight
                                               << "Might be tight" << tightDetail;
        QTest::newRow("worked example, too big")
            << 20'000'000'000LL << ollama << machine(16'000'000'000, 100'000'000'000) << ModelFitVerdict::tooBig
            << "Too big for this computer"
            << "Needs roughly 25 GB of RAM to run — this computer has 17 GB total, so it won't fit no matter what "
               "else is closed.";
        // One byte short of the size is already too little, although both figures round to "4.7
        // GB" in the text.
        QTest::newRow("disk below the size") << 4'700'000'000LL << ollama << machine(8'000'000'000, 4'699'999'999)
                                             << ModelFitVerdict::tooBig << "Not enough disk"
                                             << "Needs 4.7 GB — you have 4.7 GB free.";
        // Memory would suffice (8.0 GB for 6.7 GB), so the disk brings the verdict down to tight,
        // while the detail still speaks of memory.
        QTest::newRow("disk exactly the size is tight")
            << 4'700'000'000LL << ollama << machine(8'000'000'000, 4'700'000'000) << ModelFitVerdict::tight
            << "Might be tight"
            << "Needs roughly 6.7 GB of RAM — you have 8.0 GB free right now out of 17 GB total. Closing other apps "
               "first may help.";
        // The margin is a tenth of the size: 4.7 GB × 1.1 = 5.17 GB, and reaching it exactly is
        // enough.
        QTest::newRow("disk exactly the margin fits") << 4'700'000'000LL << ollama << machine(8'000'000'000, 5'170'000'000)
                                                      << ModelFitVerdict::comfortable << "Fits well"
                                                      << "Needs roughly 6.7 GB of RAM — you have 8.0 GB free right now.";
        // Both memory limits are inclusive: a need of 4 + 2 = 6 GB fits a computer with exactly 6
        // GB in total and free.
        QTest::newRow("total exactly the need") << 4'000'000'000LL << ollama
                                                << machine(6'000'000'000, 100'000'000'000, 6'000'000'000)
                                                << ModelFitVerdict::comfortable << "Fits well"
                                                << "Needs roughly 6.0 GB of RAM — you have 6.0 GB free right now.";
        // At 8 GB a quarter of the size is 2 GB, the point where the two ways of reckoning the
        // extra memory meet.
        QTest::newRow("floor and quarter equal") << 8'000'000'000LL << ollama << machine(10'000'000'000, 1LL << 40)
                                                 << ModelFitVerdict::comfortable << "Fits well"
                                                 << "Needs roughly 10 GB of RAM — you have 10 GB free right now.";
        QTest::newRow("one byte") << 1LL << ollama << machine(2'000'000'001, 1LL << 40) << ModelFitVerdict::comfortable
                                  << "Fits well" << "Needs roughly 2.0 GB of RAM — you have 2.0 GB free right now.";
        QTest::newRow("unknown disk is judged on memory alone")
            << 12'000'000'000LL << ollama << machine(16'000'000'000, std::nullopt) << ModelFitVerdict::comfortable
            << "Fits well" << "Needs roughly 15 GB of RAM — you have 16 GB free right now.";
        // Adding a quarter to the largest qint64 would overflow. The expected figure is that
        // largest value itself in GB, so the need stops there instead of wrapping to a negative
        // number that would seem to fit.
        QTest::newRow("size beyond any count") << std::numeric_limits<qint64>::max() << ollama
                                               << machine(macMemory, std::nullopt) << ModelFitVerdict::tooBig
                                               << "Too big for this computer"
                                               << "Needs roughly 9223372037 GB of RAM to run — this computer has 17 "
                                                  "GB total, so it won't fit no matter what else is closed.";
    }

    void assessGivesTheVerdictAndItsTexts()
    {
        QFETCH(qint64, size);
        QFETCH(LocalBackend, backend);
        QFETCH(ModelFitEstimator::Machine, figures);
        QFETCH(ModelFitVerdict, verdict);
        QFETCH(QString, headline);
        QFETCH(QString, detail);
        const ModelFitEstimate estimate = ModelFitEstimator::assess(size, backend, figures);
        QCOMPARE(estimate.headline, headline);
        QCOMPARE(estimate.detail, detail);
        QCOMPARE(estimate.verdict, verdict);
    }

    // The unit is chosen before rounding, so 999,999,999 bytes stay in MB and read "1000 MB". In
    // the same way 9,999,999,999 keeps its decimal as "10.0 GB", while 10,000,000,000 drops it.
    void formatsDecimalUnits()
    {
        const QList<std::pair<qint64, QString>> cases{
            {0, "0 MB"},           {123'456'789, "123 MB"},         {999'999'999, "1000 MB"},
            {1'000'000'000, "1.0 GB"}, {9'999'999'999, "10.0 GB"}, {10'000'000'000, "10 GB"},
            {4'700'000'000, "4.7 GB"},
        };
        for (const auto &[bytes, text] : cases)
            QCOMPARE(ModelFitEstimator::format(bytes), text);
    }

    // Load is the busy share of the ticks between two readings, so a sample has no value without
    // an earlier reading or when no tick has passed, where the share would divide by zero.
    void samplerNeedsTwoReadingsWithTicksBetween()
    {
        QTemporaryDir root;
        const SystemFacts facts(root.path());
        CPULoadSampler sampler(facts);
        QVERIFY(!sampler.sample()); // no counters to read
        writeStat(root.path(), 100, 50, 800, 50);
        QVERIFY(!sampler.sample()); // first reading
        QVERIFY(!sampler.sample()); // no tick passed
        writeStat(root.path(), 130, 60, 850, 60);
        // The total went from 1000 to 1100 ticks and idle from 800 to 850. User, system and nice
        // together make up the other 50.
        QCOMPARE(sampler.sample(), std::optional<double>(50.0)); // 50 busy of 100
        QFile::remove(root.path() + "/proc/stat");
        QVERIFY(!sampler.sample()); // unreadable: the previous reading is kept
        writeStat(root.path(), 130, 60, 950, 60);
        // Measured against the reading from before the file was removed: 100 ticks passed, all
        // idle. Had the failed read cleared it, this would count as a first reading and give no
        // value.
        QCOMPARE(sampler.sample(), std::optional<double>(0.0));
    }

    void samplerSurvivesACounterThatWrapped()
    {
        QTemporaryDir root;
        const SystemFacts facts(root.path());
        CPULoadSampler sampler(facts);
        // Ten ticks before the counter returns to 0, so going on to 10 is a step of 20 in unsigned
        // arithmetic.
        const quint64 nearEnd = std::numeric_limits<quint64>::max() - 9;
        writeStat(root.path(), nearEnd, 0, 0, 0);
        QVERIFY(!sampler.sample());
        writeStat(root.path(), 10, 0, 20, 0); // user passed the end: 20 ticks busy, 20 idle
        QCOMPARE(sampler.sample(), std::optional<double>(50.0));
    }

    void samplerReadsThisComputer()
    {
        CPULoadSampler sampler;
        QVERIFY(!sampler.sample());
        std::optional<double> load;
        // Real counters may not have moved between two quick samples, so sampling repeats for up
        // to 10 seconds until a value comes.
        QVERIFY(QTest::qWaitFor([&] { return (load = sampler.sample()).has_value(); }, 10000));
        QVERIFY(*load >= 0 && *load <= 100);
    }
};
OVRI_TEST(ModelFitTest);

#include "tst_modelfit.moc"

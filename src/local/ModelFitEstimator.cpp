/*
 * Judges whether a model will run by estimating the memory it needs from its download size and
 * comparing that, and the size itself, with the machine's memory and free disk. The assess()
 * without a Machine reads the figures and passes them to the one that takes them, which holds the
 * rules and can be tried with made-up figures. There the first check that applies decides; once
 * the size is known, the too-big checks come before the tight one.
 */
#include "local/ModelFitEstimator.h"

#include "core/PlatformTerms.h"
#include "local/SystemSpecs.h"

#include <algorithm>
#include <limits>

namespace {

// The least memory reckoned on top of a model's own size. It outweighs the quarter taken in
// assess() for models under 8 GB.
constexpr qint64 memoryFloor = 2'000'000'000;
constexpr qint64 largest = std::numeric_limits<qint64>::max();

// A fraction of `bytes`, truncated toward zero and held within the 64-bit range.
qint64 scaled(qint64 bytes, double factor)
{
    const double value = double(bytes) * factor;
    // As a double, `largest` rounds up to 2^63, so >= also catches the first value that no longer
    // fits; casting such a value would be undefined.
    return value >= double(largest) ? largest : qint64(value);
}

qint64 saturatingSum(qint64 a, qint64 b)
{
    // Compares by subtraction because a + b could itself overflow. This holds for `b` of 0 or
    // more, as assess() passes.
    return a > largest - b ? largest : a + b;
}

ModelFitEstimate estimate(ModelFitVerdict verdict, const QString &headline, const QString &detail)
{
    return {verdict, PlatformTerms::localized(headline), PlatformTerms::localized(detail)};
}

} // namespace

namespace ModelFitEstimator {

Machine thisMachine()
{
    return {
        .totalMemory = SystemSpecs::physicalMemory(),
        .availableMemory = SystemSpecs::availableMemory(),
        .freeDisk = SystemSpecs::freeDiskSpace(),
        .isAppleSilicon = SystemSpecs::isAppleSilicon(),
    };
}

QString format(qint64 bytes)
{
    const double gigabytes = double(bytes) / 1e9;
    // The unit and the decimals are chosen before rounding: 9,960,000,000 is below 10 and gives
    // "10.0 GB", while 10,400,000,000 gives "10 GB" and 999,700,000 gives "1000 MB".
    if (gigabytes >= 1)
        return QString::asprintf(gigabytes < 10 ? "%.1f GB" : "%.0f GB", gigabytes);
    return QString::asprintf("%.0f MB", double(bytes) / 1e6);
}

ModelFitEstimate assess(qint64 downloadSizeBytes, LocalBackend backend)
{
    // Only what the verdict needs is read: nothing for an unknown size, the processor alone for MLX on a
    // processor that cannot run it.
    if (downloadSizeBytes <= 0 || (backend == LocalBackend::mlx && !SystemSpecs::isAppleSilicon()))
        return assess(downloadSizeBytes, backend, Machine{});
    return assess(downloadSizeBytes, backend, thisMachine());
}

ModelFitEstimate assess(qint64 downloadSizeBytes, LocalBackend backend, const Machine &machine)
{
    const qint64 size = downloadSizeBytes;
    // This check and the MLX one must stay ahead of every use of the memory and disk figures,
    // because the other assess() passes an empty Machine in just these two cases.
    if (size <= 0)
        return estimate(ModelFitVerdict::tight, QStringLiteral("Size unknown"),
                        QStringLiteral("Couldn't determine this model's size ahead of time."));
    if (backend == LocalBackend::mlx && !machine.isAppleSilicon)
        return estimate(ModelFitVerdict::tooBig, QStringLiteral("Needs Apple Silicon"),
                        QStringLiteral("MLX models only run on Apple Silicon Macs (M1 or later). "
                                       "This Mac has an Intel processor."));

    // The model's size plus a quarter of it, or plus the floor if that is more: 4 GB needs 4 + 2 =
    // 6 GB, 20 GB needs 20 + 5 = 25 GB.
    const qint64 need = saturatingSum(size, std::max(scaled(size, 0.25), memoryFloor));
    // The download and a tenth more. Free disk between the size and this margin makes the verdict
    // tight instead of too big.
    const qint64 diskMargin = scaled(size, 1.1);
    const qint64 total = machine.totalMemory;
    const qint64 available = machine.availableMemory;
    const std::optional<qint64> disk = machine.freeDisk;

    if (disk && *disk < size)
        return estimate(ModelFitVerdict::tooBig, QStringLiteral("Not enough disk"),
                        QStringLiteral("Needs %1 — you have %2 free.").arg(format(size), format(*disk)));
    if (total < need)
        return estimate(ModelFitVerdict::tooBig, QStringLiteral("Too big for this Mac"),
                        QStringLiteral("Needs roughly %1 of RAM to run — this Mac has %2 total, so it won't fit "
                                       "no matter what else is closed.")
                            .arg(format(need), format(total)));
    // A 4 GB model needs 6 GB: with 16 GB in total and 5 GB available it is tight. With 8 GB
    // available it is still tight if only 4.2 GB of disk is free, as the margin is 4.4 GB.
    if (available < need || (disk && *disk < diskMargin))
        return estimate(ModelFitVerdict::tight, QStringLiteral("Might be tight"),
                        QStringLiteral("Needs roughly %1 of RAM — you have %2 free right now out of %3 total. "
                                       "Closing other apps first may help.")
                            .arg(format(need), format(available), format(total)));
    return estimate(ModelFitVerdict::comfortable, QStringLiteral("Fits well"),
                    QStringLiteral("Needs roughly %1 of RAM — you have %2 free right now.")
                        .arg(format(need), format(available)));
}

} // namespace ModelFitEstimator

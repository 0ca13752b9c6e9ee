#pragma once

#include "local/LocalBackend.h"

#include <QString>
#include <QtGlobal>
#include <optional>

// Whether a model of a given download size will run on this computer, judged by its memory and disk.
enum class ModelFitVerdict { comfortable, tight, tooBig };

struct ModelFitEstimate {
    ModelFitVerdict verdict;
    QString headline;
    QString detail;

    bool operator==(const ModelFitEstimate &) const = default;
};

namespace ModelFitEstimator {

// The figures an estimate is judged by.
struct Machine {
    qint64 totalMemory = 0;
    qint64 availableMemory = 0;
    std::optional<qint64> freeDisk; // nothing when unknown: the model is then judged on memory alone
    bool isAppleSilicon = false;
};

// The figures of this computer, read now.
Machine thisMachine();

// `downloadSizeBytes` 0 or less means the size is unknown. Reads this computer's figures.
ModelFitEstimate assess(qint64 downloadSizeBytes, LocalBackend backend);
ModelFitEstimate assess(qint64 downloadSizeBytes, LocalBackend backend, const Machine &machine);

// A byte count for people, in decimal units: "4.7 GB", "10 GB", "512 MB".
QString format(qint64 bytes);

} // namespace ModelFitEstimator

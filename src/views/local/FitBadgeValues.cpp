/*
 * Translates a fit estimate into plain strings for QML, choosing the verdict's name and symbol
 * together and passing the two texts through.
 */
#include "FitBadgeValues.h"

QVariantMap fitBadgeValues(const ModelFitEstimate &estimate)
{
    QString verdict;
    QString symbol;
    // There is no default case, so a verdict added to the enum needs its own case or both strings
    // stay empty.
    switch (estimate.verdict) {
    case ModelFitVerdict::comfortable:
        verdict = QStringLiteral("comfortable");
        symbol = QStringLiteral("checkmark.circle.fill");
        break;
    case ModelFitVerdict::tight:
        verdict = QStringLiteral("tight");
        symbol = QStringLiteral("exclamationmark.triangle.fill");
        break;
    case ModelFitVerdict::tooBig:
        verdict = QStringLiteral("tooBig");
        symbol = QStringLiteral("xmark.circle.fill");
        break;
    }
    return {{"verdict", verdict}, {"symbol", symbol}, {"headline", estimate.headline}, {"detail", estimate.detail}};
}

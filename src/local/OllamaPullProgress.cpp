/*
 * Turns one line of Ollama's pull stream into an error or a step with an optional fraction, and
 * words that for display. Each line is read by itself; nothing carries over from the line before.
 */
#include "local/OllamaPullProgress.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cmath>
#include <limits>

std::optional<OllamaPullProgress> OllamaPullProgress::parse(QByteArrayView line)
{
    const QJsonDocument document = QJsonDocument::fromJson(line.toByteArray());
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    OllamaPullProgress progress;
    // An error ends the reading at once, so step and fraction stay empty beside it.
    if (object.value("error").isString()) {
        progress.error = object.value("error").toString();
        return progress;
    }
    progress.step = object.value("status").toString();
    const QJsonValue completed = object.value("completed");
    const QJsonValue total = object.value("total");
    // Requiring a total above 0 prevents a division by zero; 50 of 200 gives 0.25.
    if (completed.isDouble() && total.isDouble() && total.toDouble() > 0)
        progress.fraction = std::max(0.0, completed.toDouble() / total.toDouble()); // a negative count is no progress
    return progress;
}

QString OllamaPullProgress::statusText() const
{
    if (!fraction)
        return step;
    // Values past any sensible share are shown at the largest whole percent rather than overflowing.
    const double percent = std::min(std::floor(*fraction * 100), double(std::numeric_limits<qint64>::max() / 2));
    // The percent was rounded down, so 199 of 200 shows 99%, not 100%.
    return step + QStringLiteral(" — ") + QString::number(qint64(percent)) + QLatin1Char('%');
}

#include "stats/StatisticsTracker.h"

StatisticsTracker &StatisticsTracker::shared()
{
    static auto *tracker = new StatisticsTracker;
    return *tracker;
}

void StatisticsTracker::recordUserPrompt(const QString &) {}

void StatisticsTracker::recordGeneratedCharacters(qint64) {}

void StatisticsTracker::recordCompletionSpeed(const QString &, double, double, qint64) {}

void StatisticsTracker::setCurrentGeneratingModel(const QString &modelId)
{
    if (m_currentGeneratingModel == modelId)
        return;
    m_currentGeneratingModel = modelId;
    emit currentGeneratingModelChanged();
}

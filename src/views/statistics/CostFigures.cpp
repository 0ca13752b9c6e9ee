/*
 * Prices the tokens of the chosen date range and holds the results for QML. Each trigger ends in
 * recompute, which rebuilds all figures from the tracker and then emits changed once. Range and
 * chat are held by QPointer, so either may be destroyed first. Without a range nothing is
 * computed, and without a chat models are priced with no tier.
 */
#include "views/statistics/CostFigures.h"

#include "app/ChatViewModel.h"
#include "providers/ModelCatalog.h"
#include "providers/ModelPreferencesStore.h"
#include "providers/ModelPricingStore.h"
#include "stats/StatisticsTracker.h"
#include "views/statistics/DayValues.h"
#include "views/statistics/StatisticsDateRange.h"
#include "views/statistics/StatisticsModelName.h"

#include <QVariantMap>

CostFigures::CostFigures(QObject *parent) : CostFigures(StatisticsTracker::shared(), parent) {}

CostFigures::CostFigures(StatisticsTracker &tracker, QObject *parent) : QObject(parent), m_tracker(tracker)
{
    m_eventsSettle.setSingleShot(true);
    m_eventsSettle.setInterval(200);
    connect(&m_eventsSettle, &QTimer::timeout, this, &CostFigures::recompute);
    connect(&m_tracker, &StatisticsTracker::tokenUsageEventsChanged, &m_eventsSettle, [this] {
        // The timer is not restarted while it runs, since a steady stream of events would then put
        // the recomputation off for as long as it lasted. Events at 0, 50 and 150 ms lead to one
        // recomputation at about 200 ms.
        if (!m_eventsSettle.isActive())
            m_eventsSettle.start();
    });
    connect(&ModelPreferencesStore::shared(), &ModelPreferencesStore::nicknamesChanged, this, &CostFigures::recompute);
}

void CostFigures::setRange(StatisticsDateRange *range)
{
    if (m_range == range)
        return;
    // Drops only the connection to the previous range, which would otherwise go on triggering
    // recomputations.
    disconnect(m_rangeConnection);
    m_range = range;
    if (range)
        m_rangeConnection = connect(range, &StatisticsDateRange::changed, this, &CostFigures::recompute);
    recompute();
    emit rangeChanged();
}

ChatViewModel *CostFigures::chat() const
{
    // Defined here because converting the QPointer needs the complete ChatViewModel, which the
    // header only declares.
    return m_chat;
}

void CostFigures::setChat(ChatViewModel *chat)
{
    if (m_chat == chat)
        return;
    disconnect(m_chatConnection);
    m_chat = chat;
    if (chat)
        m_chatConnection = connect(chat, &ChatViewModel::availableModelsChanged, this, &CostFigures::recompute);
    recompute();
    emit chatChanged();
}

// The tier of the first model of the service's list with exactly this id.
std::optional<QString> CostFigures::tierOf(const QString &modelId) const
{
    if (!m_chat)
        return std::nullopt;
    for (const APIModel &model : m_chat->availableModels()) {
        if (model.id == modelId)
            return model.tier;
    }
    return std::nullopt;
}

void CostFigures::recompute()
{
    // Also reached once the range has been destroyed; the last figures then stay as they were and
    // no signal is sent.
    if (!m_range)
        return;
    const QDateTime from = m_range->lower();
    const QDateTime to = m_range->upper();
    const auto byModel = m_tracker.tokensByModel(from, to);
    // Relies on the tracker listing the largest model first. The minimum of 1 keeps the share from
    // dividing by zero.
    const qint64 maxTokens = byModel.isEmpty() ? 1 : std::max<qint64>(byModel.constFirst().second, 1);
    double total = 0;
    m_modelRows.clear();
    for (const auto &[modelId, tokens] : byModel) {
        // Prices are per 1000 tokens: 2500 tokens at 0.01 cost 0.025. The total adds these
        // unrounded costs, so it can differ slightly from the sum of the texts shown.
        const double cost = double(tokens) / 1000.0 * ModelPricingStore::costPer1KTokens(modelId, tierOf(modelId));
        total += cost;
        m_modelRows.append(QVariantMap{{QStringLiteral("modelId"), modelId},
                                       {QStringLiteral("name"), statisticsModelName(modelId)},
                                       {QStringLiteral("brand"), rawValue(ModelCatalog::brand(modelId))},
                                       {QStringLiteral("tokens"), tokens},
                                       {QStringLiteral("cost"), ModelPricingStore::formatCost(cost)},
                                       {QStringLiteral("share"), double(tokens) / double(maxTokens)}});
    }
    m_totalTokens = m_tracker.tokenTotal(from, to);
    m_totalCost = ModelPricingStore::formatCost(total);
    m_tokenDays = dayValues(m_tracker.tokensByDay(from, to));
    emit changed();
}

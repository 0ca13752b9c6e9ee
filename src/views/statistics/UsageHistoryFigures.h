#pragma once

#include "views/statistics/StatisticsDateRange.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class StatisticsTracker;

// The figures of the usage history cards for the page's date range: prompts per day, the prompt total,
// prompts per model and per weekday. Computed again when the range, the stored prompts or the nicknames
// change.
class UsageHistoryFigures : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(StatisticsDateRange *range READ range WRITE setRange NOTIFY rangeChanged)
    Q_PROPERTY(qint64 totalPrompts READ totalPrompts NOTIFY changed)
    // {day, value} per day with prompts, ascending.
    Q_PROPERTY(QVariantList promptDays READ promptDays NOTIFY changed)
    // {modelId, name, count}, most prompts first.
    Q_PROPERTY(QVariantList modelRows READ modelRows NOTIFY changed)
    // {label, count, fraction} Sunday first; fraction is count over the busiest weekday's count (at least 1).
    Q_PROPERTY(QVariantList weekdayRows READ weekdayRows NOTIFY changed)
    Q_PROPERTY(QString mostActiveDay READ mostActiveDay NOTIFY changed)

public:
    explicit UsageHistoryFigures(QObject *parent = nullptr);
    UsageHistoryFigures(StatisticsTracker &tracker, QObject *parent = nullptr);

    StatisticsDateRange *range() const { return m_range; }
    void setRange(StatisticsDateRange *range);

    qint64 totalPrompts() const { return m_totalPrompts; }
    QVariantList promptDays() const { return m_promptDays; }
    QVariantList modelRows() const { return m_modelRows; }
    QVariantList weekdayRows() const { return m_weekdayRows; }
    QString mostActiveDay() const { return m_mostActiveDay; }

signals:
    void rangeChanged();
    void changed();

private:
    void recompute();

    StatisticsTracker &m_tracker;
    QPointer<StatisticsDateRange> m_range;
    QMetaObject::Connection m_rangeConnection;
    QTimer m_eventsSettle; // new events arrive with every streamed piece: one recomputation for a burst
    qint64 m_totalPrompts = 0;
    QVariantList m_promptDays;
    QVariantList m_modelRows;
    QVariantList m_weekdayRows;
    QString m_mostActiveDay;
};

#pragma once

#include "views/statistics/StatisticsDateRange.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class ChatViewModel;
class StatisticsTracker;
Q_MOC_INCLUDE("app/ChatViewModel.h")

// The estimated output cost of the page's date range: tokens and cost per model, priced by the model's
// known price or its tier in the service's model list, and their totals. Computed again when the range,
// the stored token events, the model list or the nicknames change.
class CostFigures : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(StatisticsDateRange *range READ range WRITE setRange NOTIFY rangeChanged)
    Q_PROPERTY(ChatViewModel *chat READ chat WRITE setChat NOTIFY chatChanged)
    Q_PROPERTY(qint64 totalTokens READ totalTokens NOTIFY changed)
    Q_PROPERTY(QString totalCost READ totalCost NOTIFY changed)
    Q_PROPERTY(int modelsUsed READ modelsUsed NOTIFY changed)
    // {modelId, name, brand, tokens, cost (text), share}: most tokens first; share is the row's tokens over
    // the first row's.
    Q_PROPERTY(QVariantList modelRows READ modelRows NOTIFY changed)
    // {day, value} per day with token usage, ascending.
    Q_PROPERTY(QVariantList tokenDays READ tokenDays NOTIFY changed)

public:
    explicit CostFigures(QObject *parent = nullptr);
    CostFigures(StatisticsTracker &tracker, QObject *parent = nullptr);

    StatisticsDateRange *range() const { return m_range; }
    void setRange(StatisticsDateRange *range);
    ChatViewModel *chat() const;
    void setChat(ChatViewModel *chat);

    qint64 totalTokens() const { return m_totalTokens; }
    QString totalCost() const { return m_totalCost; }
    int modelsUsed() const { return int(m_modelRows.size()); }
    QVariantList modelRows() const { return m_modelRows; }
    QVariantList tokenDays() const { return m_tokenDays; }

signals:
    void rangeChanged();
    void chatChanged();
    void changed();

private:
    void recompute();
    std::optional<QString> tierOf(const QString &modelId) const;

    StatisticsTracker &m_tracker;
    QPointer<StatisticsDateRange> m_range;
    QPointer<ChatViewModel> m_chat;
    QMetaObject::Connection m_rangeConnection;
    QTimer m_eventsSettle; // new events arrive with every streamed piece: one recomputation for a burst
    QMetaObject::Connection m_chatConnection;
    qint64 m_totalTokens = 0;
    QString m_totalCost;
    QVariantList m_modelRows;
    QVariantList m_tokenDays;
};

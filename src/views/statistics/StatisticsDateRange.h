#pragma once

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class StatisticsTracker;

// The From and To days of the statistics page and the stretch of time every range-bound figure reads:
// whole local days, from the start of the earlier day up to (not including) the start of the day after
// the later one, so a From day after the To day gives the two days swapped. It opens on the last seven
// days and today.
class StatisticsDateRange : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QDate fromDay READ fromDay NOTIFY changed)
    Q_PROPERTY(QDate toDay READ toDay NOTIFY changed)
    Q_PROPERTY(QString fromText READ fromText NOTIFY changed)
    Q_PROPERTY(QString toText READ toText NOTIFY changed)

public:
    explicit StatisticsDateRange(QObject *parent = nullptr);
    // A range whose "today" comes from the tracker's clock (tests pass their own tracker).
    StatisticsDateRange(StatisticsTracker &tracker, QObject *parent = nullptr);

    QDate fromDay() const { return m_from; }
    QDate toDay() const { return m_to; }
    // The days as the date fields show them, "2026-12-13".
    QString fromText() const;
    QString toText() const;

    // The first moment of the range and the last (a millisecond before the next day starts).
    QDateTime lower() const;
    QDateTime upper() const;

    void setDays(QDate from, QDate to);
    // Sets a field from its text; false (and nothing changes) when the text is no date.
    Q_INVOKABLE bool setFromText(const QString &text);
    Q_INVOKABLE bool setToText(const QString &text);
    Q_INVOKABLE void stepFrom(int days) { setDays(m_from.addDays(days), m_to); }
    Q_INVOKABLE void stepTo(int days) { setDays(m_from, m_to.addDays(days)); }
    // The quick buttons: today and the `days` days before it, or today alone.
    Q_INVOKABLE void showLastDays(int days);
    Q_INVOKABLE void showToday();

signals:
    void changed();

private:
    QDate today() const;

    StatisticsTracker &m_tracker;
    QDate m_from;
    QDate m_to;
};

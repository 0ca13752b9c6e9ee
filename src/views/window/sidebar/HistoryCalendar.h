#pragma once

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

// The calendar the chat history is grouped by: the moment taken as now, the time zone that decides where
// days begin, and the locale that names the months. The application uses the system's; tests make their own.
struct HistoryCalendar {
    QDateTime now;
    QTimeZone timeZone;
    QLocale locale;

    static HistoryCalendar system();
};

/*
 * Takes the current UTC moment with the system's zone and locale.
 */
#include "HistoryCalendar.h"

HistoryCalendar HistoryCalendar::system()
{
    return HistoryCalendar{QDateTime::currentDateTimeUtc(), QTimeZone::systemTimeZone(), QLocale::system()};
}

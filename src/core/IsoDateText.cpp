#include "core/IsoDateText.h"

#include <QDate>

namespace IsoDateText {
namespace {

constexpr qint64 msecsPerDay = 86'400'000;
const qint64 unixEpochJulianDay = QDate(1970, 1, 1).toJulianDay();

// Writes `value` as `width` digits, zero-padded.
QChar *digits(QChar *out, int value, int width)
{
    for (int i = width - 1; i >= 0; --i, value /= 10)
        out[i] = QLatin1Char(char('0' + value % 10));
    return out + width;
}

// The number of `width` digits at `at`; -1 when any is not a digit.
int number(QStringView text, qsizetype at, int width)
{
    int value = 0;
    for (qsizetype i = at; i < at + width; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

} // namespace

QString utcText(qint64 msecsSinceEpoch)
{
    // Whole days and the time within the day, rounding towards the past for instants before 1970.
    qint64 days = msecsSinceEpoch / msecsPerDay;
    qint64 inDay = msecsSinceEpoch % msecsPerDay;
    if (inDay < 0) {
        inDay += msecsPerDay;
        --days;
    }
    int year = 0, month = 0, day = 0;
    QDate::fromJulianDay(unixEpochJulianDay + days).getDate(&year, &month, &day);
    const int seconds = int(inDay / 1000);

    QString text(20, Qt::Uninitialized);
    QChar *out = text.data();
    out = digits(out, year, 4);
    *out++ = u'-';
    out = digits(out, month, 2);
    *out++ = u'-';
    out = digits(out, day, 2);
    *out++ = u'T';
    out = digits(out, seconds / 3600, 2);
    *out++ = u':';
    out = digits(out, seconds / 60 % 60, 2);
    *out++ = u':';
    out = digits(out, seconds % 60, 2);
    *out = u'Z';
    return text;
}

std::optional<qint64> fromUtcText(QStringView text)
{
    if (text.size() != 20 || text[4] != u'-' || text[7] != u'-' || text[10] != u'T' || text[13] != u':'
        || text[16] != u':' || text[19] != u'Z')
        return std::nullopt;
    const int year = number(text, 0, 4), month = number(text, 5, 2), day = number(text, 8, 2);
    const int hour = number(text, 11, 2), minute = number(text, 14, 2), second = number(text, 17, 2);
    // Year 0 is no year of Qt's calendar; 24:00:00 and leap seconds are left to the general parser.
    if (year < 1 || !QDate::isValid(year, month, day) || hour < 0 || hour > 23 || minute < 0 || minute > 59
        || second < 0 || second > 59)
        return std::nullopt;
    const qint64 days = QDate(year, month, day).toJulianDay() - unixEpochJulianDay;
    return days * msecsPerDay + ((hour * 60 + minute) * 60 + second) * qint64(1000);
}

} // namespace IsoDateText

#pragma once

// The one ISO 8601 form the files made for the user carry, "yyyy-MM-ddTHH:mm:ssZ" (UTC, whole seconds),
// written and read without Qt's general date formatter and parser, which cost microseconds a date: an
// export holds hundreds of thousands of them.

#include <QString>
#include <QStringView>
#include <optional>

namespace IsoDateText {

// The text of an instant in milliseconds since the Unix epoch, from year 1 to year 9999; the milliseconds
// are dropped, as Qt's formatter drops them.
QString utcText(qint64 msecsSinceEpoch);

// The instant of a text of exactly that form naming a valid day and time of day (00:00:00 to 23:59:59);
// nothing for any other text, which only Qt's general parser can decide.
std::optional<qint64> fromUtcText(QStringView text);

} // namespace IsoDateText

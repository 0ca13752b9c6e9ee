#pragma once

#include <QByteArray>
#include <QStringView>

// Writes text as the inside of a JSON string (without the quotes), in UTF-8 and byte for byte as Qt's JSON
// documents write it: quote, backslash and control characters escaped (\b \t \n \f \r, else \u00xx), a
// surrogate without its partner as \uxxxx, everything else as it is. For writers that lay out a fixed
// document once and only put texts into it.
namespace JsonStringWriter {

void append(QByteArray &out, QStringView text);

} // namespace JsonStringWriter

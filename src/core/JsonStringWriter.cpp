/*
 * Turns UTF-16 text into escaped UTF-8 in one pass, writing into a buffer grown once for the worst
 * case and cut back at the end. The loop picks an encoding by the size of each unit. The helpers
 * write through a raw pointer without bounds checks and return the position after their last byte,
 * which the caller must take over.
 */
#include "core/JsonStringWriter.h"

#include <QChar>

namespace JsonStringWriter {
namespace {

constexpr char hexDigits[] = "0123456789abcdef";

char *writeUnicodeEscape(char *to, char16_t unit)
{
    *to++ = '\\';
    *to++ = 'u';
    *to++ = hexDigits[(unit >> 12) & 0xf];
    *to++ = hexDigits[(unit >> 8) & 0xf];
    *to++ = hexDigits[(unit >> 4) & 0xf];
    *to++ = hexDigits[unit & 0xf];
    return to;
}

char *writeAscii(char *to, char16_t unit)
{
    // 0x7f passes here unescaped, since only units below 0x20 count as control characters.
    if (unit >= 0x20 && unit != u'"' && unit != u'\\') {
        *to++ = char(unit);
        return to;
    }
    char escape = 0;
    switch (unit) {
    case u'"': escape = '"'; break;
    case u'\\': escape = '\\'; break;
    case u'\b': escape = 'b'; break;
    case u'\t': escape = 't'; break;
    case u'\n': escape = 'n'; break;
    case u'\f': escape = 'f'; break;
    case u'\r': escape = 'r'; break;
    default: return writeUnicodeEscape(to, unit);
    }
    *to++ = '\\';
    *to++ = escape;
    return to;
}

} // namespace

void append(QByteArray &out, QStringView text)
{
    // At most six bytes for each UTF-16 unit (an escape); a pair of units becomes four.
    const qsizetype start = out.size();
    out.resize(start + text.size() * 6);
    char *to = out.data() + start;
    const char16_t *from = text.utf16();
    const char16_t *const end = from + text.size();
    while (from < end) {
        const char16_t unit = *from++;
        if (unit < 0x80) {
            to = writeAscii(to, unit);
        } else if (unit < 0x800) {
            *to++ = char(0xc0 | (unit >> 6));
            *to++ = char(0x80 | (unit & 0x3f));
        } else if (QChar::isHighSurrogate(unit) && from < end && QChar::isLowSurrogate(*from)) {
            // Consumes the second unit too: d83d de00 is U+1F600 and leaves as f0 9f 98 80.
            const char32_t point = QChar::surrogateToUcs4(unit, *from++);
            *to++ = char(0xf0 | (point >> 18));
            *to++ = char(0x80 | ((point >> 12) & 0x3f));
            *to++ = char(0x80 | ((point >> 6) & 0x3f));
            *to++ = char(0x80 | (point & 0x3f));
        } else if (QChar::isSurrogate(unit)) {
            // Also reached by a high surrogate that ends the text.
            to = writeUnicodeEscape(to, unit);
        } else {
            *to++ = char(0xe0 | (unit >> 12));
            *to++ = char(0x80 | ((unit >> 6) & 0x3f));
            *to++ = char(0x80 | (unit & 0x3f));
        }
    }
    // Drops the unused reserve: "a" keeps one of its six bytes.
    out.truncate(to - out.constData());
}

} // namespace JsonStringWriter

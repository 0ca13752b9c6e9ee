#include "core/HexColor.h"

#include "core/Graphemes.h"
#include "core/HexDigit.h"

namespace {
bool isKept(QChar c)
{
    return c.isLetterOrNumber() || c.isMark();
}

QStringView trimmed(QStringView text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && !isKept(text[start]))
        ++start;
    while (end > start && !isKept(text[end - 1]))
        --end;
    return text.sliced(start, end - start);
}

// The hexadecimal number at the start of the text, after an optional "0x"; 0 when there is none.
quint64 leadingHexNumber(QStringView text)
{
    if (text.size() > 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X') && hexDigitValue(text[2]) >= 0)
        text = text.sliced(2);
    quint64 number = 0;
    for (QChar c : text) {
        const int digit = hexDigitValue(c);
        if (digit < 0)
            break;
        number = (number << 4) | quint64(digit);
    }
    return number;
}
} // namespace

QColor colorFromHex(QStringView text)
{
    const QStringView digits = trimmed(text);
    const quint64 n = leadingHexNumber(digits);
    int alpha = 255, red = 0, green = 0, blue = 0;
    switch (Graphemes::count(digits.toString())) { // characters as a reader counts them, accents included
    case 3: // each digit doubled: F80 reads as FF8800
        red = int(n >> 8) * 17, green = int((n >> 4) & 15) * 17, blue = int(n & 15) * 17;
        break;
    case 6:
        red = int(n >> 16) & 255, green = int(n >> 8) & 255, blue = int(n) & 255;
        break;
    case 8: // alpha comes first
        alpha = int(n >> 24) & 255, red = int(n >> 16) & 255, green = int(n >> 8) & 255, blue = int(n) & 255;
        break;
    default:
        break;
    }
    return QColor(red, green, blue, alpha);
}

/*
 * Goes through the text one UTF-16 unit at a time, leaving harmless units untouched.
 */
#include "computer/ControlCharacterEscape.h"

namespace {

bool changesDirection(char16_t c)
{
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

bool hides(QChar c)
{
    const QChar::Category category = c.category();
    return category == QChar::Other_Control || category == QChar::Separator_Line ||
           category == QChar::Separator_Paragraph || changesDirection(c.unicode());
}

} // namespace

QString ControlCharacterEscape::escaped(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (hides(c))
            result += "\\u{" + QString::number(c.unicode(), 16).toUpper().rightJustified(4, '0') + '}';
        else
            result += c;
    }
    return result;
}

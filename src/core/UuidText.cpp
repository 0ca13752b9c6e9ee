#include "core/UuidText.h"

#include <array>

namespace UuidText {
namespace {

// The value of a hexadecimal digit; -1 for any other character.
int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

} // namespace

std::optional<QUuid> fromCanonical(QStringView text)
{
    if (text.size() != 36)
        return std::nullopt;
    std::array<char, 16> bytes{};
    auto byte = bytes.begin();
    for (qsizetype at = 0; at < text.size();) {
        if (at == 8 || at == 13 || at == 18 || at == 23) {
            if (text[at++] != u'-')
                return std::nullopt;
            continue;
        }
        const int high = hexDigit(text[at]), low = hexDigit(text[at + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        *byte++ = char(high << 4 | low);
        at += 2;
    }
    return QUuid::fromRfc4122(QByteArrayView(bytes.data(), bytes.size()));
}

} // namespace UuidText

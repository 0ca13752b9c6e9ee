#include "core/UuidText.h"

#include "core/HexDigit.h"

#include <array>

namespace UuidText {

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
        const int high = hexDigitValue(text[at]), low = hexDigitValue(text[at + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        *byte++ = char(high << 4 | low);
        at += 2;
    }
    return QUuid::fromRfc4122(QByteArrayView(bytes.data(), bytes.size()));
}

} // namespace UuidText

/*
 * Converts between a UUID and its 36-character text in one pass over the positions, without
 * building any intermediate text. Both readers share one template, and the overloads of isDash()
 * and digitValue() let it take UTF-16 units or single bytes. Reading and writing ask the same
 * isDashAt() for the layout, so they can't disagree on it.
 */
#include "core/UuidText.h"

#include "core/HexDigit.h"

namespace UuidText {
namespace {

constexpr qsizetype canonicalLength = 36;

bool isDashAt(qsizetype at)
{
    return at == 8 || at == 13 || at == 18 || at == 23;
}

bool isDash(QChar c)
{
    return c == u'-';
}

bool isDash(char c)
{
    return c == '-';
}

int digitValue(QChar c)
{
    return hexDigitValue(c);
}

int digitValue(char c)
{
    return hexDigitValue(QLatin1Char(c)); // a byte beyond ASCII is no digit
}

template <typename Text>
std::optional<QUuid> read(const Text &text)
{
    if (text.size() != canonicalLength)
        return std::nullopt;
    std::array<char, 16> bytes{};
    auto byte = bytes.begin();
    for (qsizetype at = 0; at < text.size();) {
        if (isDashAt(at)) {
            if (!isDash(text[at++]))
                return std::nullopt;
            continue;
        }
        // Reading at + 1 stays in range: the length is checked above and each group has an even
        // number of digits, so a pair never straddles a dash or the end. "3f" gives 3 << 4 | 15 =
        // 63, and the 32 digits fill exactly 16 bytes.
        const int high = digitValue(text[at]), low = digitValue(text[at + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        *byte++ = char(high << 4 | low);
        at += 2;
    }
    return QUuid::fromRfc4122(QByteArrayView(bytes.data(), bytes.size()));
}

} // namespace

std::optional<QUuid> fromCanonical(QStringView text)
{
    return read(text);
}

std::optional<QUuid> fromCanonical(QByteArrayView text)
{
    return read(text);
}

std::array<char, 36> upperCanonical(const QUuid &uuid)
{
    constexpr char digits[] = "0123456789ABCDEF";
    // Most significant byte first, the order fromRfc4122() takes in read(): a data1 of 0x0123abcd
    // is written "0123ABCD".
    const std::array<quint8, 16> bytes{
        quint8(uuid.data1 >> 24), quint8(uuid.data1 >> 16), quint8(uuid.data1 >> 8), quint8(uuid.data1),
        quint8(uuid.data2 >> 8),  quint8(uuid.data2),       quint8(uuid.data3 >> 8), quint8(uuid.data3),
        uuid.data4[0], uuid.data4[1], uuid.data4[2], uuid.data4[3],
        uuid.data4[4], uuid.data4[5], uuid.data4[6], uuid.data4[7],
    };
    std::array<char, canonicalLength> text{};
    auto byte = bytes.begin();
    for (qsizetype at = 0; at < canonicalLength;) {
        if (isDashAt(at)) {
            text[size_t(at++)] = '-';
            continue;
        }
        text[size_t(at++)] = digits[*byte >> 4];
        text[size_t(at++)] = digits[*byte++ & 0xf];
    }
    return text;
}

} // namespace UuidText

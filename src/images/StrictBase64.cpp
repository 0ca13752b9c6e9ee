#include "images/StrictBase64.h"

#include <array>
#include <cstdint>

namespace StrictBase64 {
namespace {

constexpr std::uint32_t notInAlphabet = 64; // any value above the six bits a character carries

constexpr std::array<std::uint8_t, 128> sixBitValues = [] {
    std::array<std::uint8_t, 128> values{};
    values.fill(notInAlphabet);
    constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (std::uint8_t i = 0; i < 64; ++i)
        values[std::uint8_t(alphabet[i])] = i;
    return values;
}();

std::uint32_t sixBits(char16_t character)
{
    return character < sixBitValues.size() ? sixBitValues[character] : notInAlphabet;
}

} // namespace

std::optional<QByteArray> decode(QStringView text)
{
    if (text.size() % 4 != 0)
        return std::nullopt;
    if (text.isEmpty())
        return QByteArray();
    const qsizetype padding = text.endsWith(u"==") ? 2 : text.endsWith(u'=') ? 1 : 0;
    const qsizetype quads = text.size() / 4;
    QByteArray bytes(quads * 3 - padding, Qt::Uninitialized);
    const char16_t *in = text.utf16();
    auto *out = reinterpret_cast<std::uint8_t *>(bytes.data());

    // Every character's value is or-ed into `seen`, so one test at the end finds any outside the alphabet.
    std::uint32_t seen = 0;
    for (qsizetype quad = 0; quad + 1 < quads; ++quad, in += 4, out += 3) {
        const std::uint32_t a = sixBits(in[0]), b = sixBits(in[1]), c = sixBits(in[2]), d = sixBits(in[3]);
        seen |= a | b | c | d;
        const std::uint32_t word = a << 18 | b << 12 | c << 6 | d;
        out[0] = std::uint8_t(word >> 16);
        out[1] = std::uint8_t(word >> 8);
        out[2] = std::uint8_t(word);
    }
    // The last four characters end in the padding, which stands for the bytes that are not there.
    const std::uint32_t a = sixBits(in[0]), b = sixBits(in[1]);
    const std::uint32_t c = padding == 2 ? 0 : sixBits(in[2]);
    const std::uint32_t d = padding >= 1 ? 0 : sixBits(in[3]);
    seen |= a | b | c | d;
    if (seen & notInAlphabet)
        return std::nullopt;
    const std::uint32_t word = a << 18 | b << 12 | c << 6 | d;
    out[0] = std::uint8_t(word >> 16);
    if (padding < 2)
        out[1] = std::uint8_t(word >> 8);
    if (padding < 1)
        out[2] = std::uint8_t(word);
    return bytes;
}

} // namespace StrictBase64

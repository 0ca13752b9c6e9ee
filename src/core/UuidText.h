#pragma once

#include <QByteArrayView>
#include <QStringView>
#include <QUuid>
#include <array>
#include <optional>

// Reads and writes the canonical text of a UUID directly: a stored list holds hundreds of thousands of ids,
// and Qt's general reader and writer convert and check more than this one form needs.
namespace UuidText {

// The UUID of a text of exactly 36 characters, 8-4-4-4-12 hexadecimal digits in either case; nothing for
// any other text. The second form reads the text's UTF-8 bytes.
std::optional<QUuid> fromCanonical(QStringView text);
std::optional<QUuid> fromCanonical(QByteArrayView text);

// The 36 characters of the canonical form in upper case, as records are written.
std::array<char, 36> upperCanonical(const QUuid &uuid);

} // namespace UuidText

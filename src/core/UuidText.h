#pragma once

#include <QStringView>
#include <QUuid>
#include <optional>

// Reads the canonical text of a UUID directly: a stored list holds hundreds of thousands of ids, and Qt's
// general reader converts and checks more than this one form needs.
namespace UuidText {

// The UUID of a text of exactly 36 characters, 8-4-4-4-12 hexadecimal digits in either case; nothing for
// any other text.
std::optional<QUuid> fromCanonical(QStringView text);

} // namespace UuidText

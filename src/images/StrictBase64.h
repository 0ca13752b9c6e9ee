#pragma once

#include <QByteArray>
#include <QStringView>
#include <optional>

namespace StrictBase64 {

// The bytes of `text` in standard base64 (RFC 4648's alphabet, padded to a multiple of four characters) and
// nothing else: a character outside the alphabet, such as a line break, a space or the URL-safe "-" and "_",
// or padding anywhere but at the end makes it undecodable. Decodes many megabytes in a few milliseconds,
// without a copy of the text.
std::optional<QByteArray> decode(QStringView text);

} // namespace StrictBase64

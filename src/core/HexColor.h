#pragma once

#include <QColor>
#include <QStringView>

// Reads colour text such as "#F17455", "F80" or "80FF0000" (alpha first) into an sRGB colour.
// Characters other than letters and digits are trimmed from both ends; reading stops at the first
// character that is not a hexadecimal digit. Any length other than 3, 6 or 8 gives opaque black. Never fails.
QColor colorFromHex(QStringView text);

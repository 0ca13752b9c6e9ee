#pragma once

#include <QColor>

// The Tavo service's brand colour, used by its mark and offered as an accent.
namespace TavoBrand {
QColor accent();
}

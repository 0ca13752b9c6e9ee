#pragma once

#include <QStringView>

// Trims spaces, tabs and the other Unicode space separators, but not line breaks.
QStringView trimmedHorizontal(QStringView text);

#pragma once

#include "views/chat/MarkdownLine.h"

#include <QColor>
#include <QString>
#include <functional>

// A pipe table as the rich text of one text item: the header cells, then exactly as many cells per row as
// there are headers (missing cells empty, extra cells left out). Cells are padded 12 on the sides and 8
// above and below, aligned after their column; header cells are semibold in the header colour, the others
// take the item's. The text item paints no cell borders: the dividers are drawn over it
// (MarkdownTableDividers).
namespace MarkdownTableHtml {

// `inlineHtml` renders a cell's inline markdown (escaped).
QString build(const MarkdownLine &table, const QColor &headerText,
              const std::function<QString(const QString &)> &inlineHtml);

} // namespace MarkdownTableHtml

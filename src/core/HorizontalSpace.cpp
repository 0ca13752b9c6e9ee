/*
 * Narrows a view from both ends, copying no text.
 */
#include "core/HorizontalSpace.h"

namespace {

bool isHorizontalSpace(QChar c)
{
    // Tab's Unicode category is control, not separator.
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

} // namespace

QStringView trimmedHorizontal(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isHorizontalSpace(text[begin]))
        ++begin;
    // An all-blank text stops here at once, leaving an empty view.
    while (end > begin && isHorizontalSpace(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

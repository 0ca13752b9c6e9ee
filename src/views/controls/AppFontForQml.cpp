#include "views/controls/AppFontForQml.h"

#include "app/AppFont.h"

QFont AppFontForQml::sans(qreal size, int weight) const
{
    return AppFont::sans(size, QFont::Weight(weight));
}

QFont AppFontForQml::mono(qreal size, int weight) const
{
    return AppFont::mono(size, QFont::Weight(weight));
}

/*
 * Parses a fixed coral orange from its hex code.
 */
#include "app/TavoBrand.h"

#include "core/HexColor.h"

QColor TavoBrand::accent()
{
    return colorFromHex(u"#F17455");
}

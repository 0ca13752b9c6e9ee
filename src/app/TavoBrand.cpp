#include "app/TavoBrand.h"

#include "app/HexColor.h"

QColor TavoBrand::accent()
{
    return colorFromHex(u"#F17455");
}

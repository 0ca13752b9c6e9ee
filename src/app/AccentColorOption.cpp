/*
 * Builds the list of accent colours on the first call and returns a reference to that same list
 * each time.
 */
#include "app/AccentColorOption.h"

#include "core/HexColor.h"
#include "app/TavoBrand.h"

const QList<AccentColorOption> &AccentColorOption::all()
{
    // Being local to the function, the list asks TavoBrand for its accent on first use, not during
    // static initialisation.
    static const QList<AccentColorOption> options{
        {"default", colorFromHex(u"#8E8E9C")}, {"tavo", TavoBrand::accent()},
        {"white", colorFromHex(u"#FFFFFF")},   {"red", colorFromHex(u"#e03e3e")},
        {"orange", colorFromHex(u"#e8a838")},  {"yellow", colorFromHex(u"#c4b500")},
        {"lime", colorFromHex(u"#55a630")},    {"green", colorFromHex(u"#2d9f4f")},
        {"mint", colorFromHex(u"#30b08c")},    {"teal", colorFromHex(u"#2ec4b6")},
        {"blue", colorFromHex(u"#3b82f6")},    {"indigo", colorFromHex(u"#5c6bc0")},
        {"purple", colorFromHex(u"#9b59b6")},  {"pink", colorFromHex(u"#e91e90")},
    };
    return options;
}

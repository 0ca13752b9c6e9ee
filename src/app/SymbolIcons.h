#pragma once

#include <QString>

// The icons of the interface: each symbol name the views use maps to one SVG of the Lucide set,
// compiled into the resources under icons/.
namespace SymbolIcons {

// The resource path of the icon for `symbolName` (for example "xmark"); empty when the table has none.
QString resourcePath(const QString &symbolName);

} // namespace SymbolIcons

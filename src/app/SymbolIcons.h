#pragma once

#include <QString>
#include <QStringList>

// The icons of the interface: each symbol name the views use maps to one SVG of the Lucide set,
// compiled into the resources under icons/.
namespace SymbolIcons {

// The resource path of the icon for `symbolName` (for example "xmark"); empty when the table has none.
QString resourcePath(const QString &symbolName);

// Every symbol name the table knows.
QStringList symbols();

} // namespace SymbolIcons

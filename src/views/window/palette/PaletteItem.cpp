/*
 * Maps an entry's kind to its section heading.
 */
#include "PaletteItem.h"

QString PaletteItem::sectionTitle() const
{
    switch (kind) {
    case Kind::conversation: return QStringLiteral("Chats");
    case Kind::openSettings: return QStringLiteral("Settings");
    case Kind::switchModel: return QStringLiteral("Switch model");
    case Kind::setTheme: return QStringLiteral("Theme");
    case Kind::newChat: return {};
    }
    // Reached only when `kind` holds a value outside the enumeration.
    return {};
}

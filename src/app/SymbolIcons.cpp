#include "app/SymbolIcons.h"

#include "app/ResourceBundle.h"

#include <QHash>

namespace {
// Symbol name → Lucide file name (without ".svg").
const QHash<QString, QString> &table()
{
    static const QHash<QString, QString> icons{
        {"xmark", "x"},
        {"minus", "minus"},
        {"arrow.up.left.and.arrow.down.right", "maximize-2"},
        {"arrow.down.right.and.arrow.up.left", "minimize-2"},
    };
    return icons;
}
} // namespace

QString SymbolIcons::resourcePath(const QString &symbolName)
{
    const auto file = table().constFind(symbolName);
    return file == table().constEnd() ? QString() : ResourceBundle::path("icons/" + *file + ".svg");
}

#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

// One row of the settings card's category list; `id` is the page it opens.
struct SettingsCategory {
    QString id;
    QString title;
    QString icon; // a symbol name (SymbolIcons)
    bool isBeta = false;

    bool operator==(const SettingsCategory &) const = default;
};

// The two category lists the main window hands to the settings card: the only place they are defined.
namespace SettingsCategories {
const QList<SettingsCategory> &main();
const QList<SettingsCategory> &providers();
// The page the settings open at when no page was asked for.
inline const QString defaultPage = QStringLiteral("general");
// As QML reads them: a list of {id, title, icon, isBeta}.
QVariantList forView(const QList<SettingsCategory> &categories);
} // namespace SettingsCategories

/*
 * Defines the rows of both category lists and converts a list into maps for QML. Each list is
 * built on the first call and returned by reference from then on, so callers share one instance,
 * and the order written here is the order handed out.
 */
#include "views/settings/SettingsCategories.h"

#include <QVariantMap>

const QList<SettingsCategory> &SettingsCategories::main()
{
    // SettingsPageSwitch matches these ids as exact text. A new row also needs an entry in its
    // pagesById, or selecting it falls back to the General page.
    static const QList<SettingsCategory> categories{
        {"general", "General", "gearshape", false},
        {"instructions", "Custom Instructions", "text.quote", false},
        {"memory", "Memory", "brain", false},
        {"plugins", "Plugins", "puzzlepiece.extension", false},
        {"imageProviders", "Image Providers", "photo", false},
        {"computer", "Computer Control", "desktopcomputer", true},
        {"localServer", "Local API Server", "server.rack", true},
        {"appearance", "Appearance", "paintpalette", false},
        {"shortcuts", "Shortcuts", "keyboard", false},
        {"privacy", "Privacy", "lock.fill", false},
        {"statistics", "Statistics", "chart.bar", false},
        {"hardware", "Hardware", "cpu", false},
    };
    return categories;
}

const QList<SettingsCategory> &SettingsCategories::providers()
{
    static const QList<SettingsCategory> categories{
        {"tavo", "Tavo API", "drop.fill", false},
    };
    return categories;
}

QVariantList SettingsCategories::forView(const QList<SettingsCategory> &categories)
{
    QVariantList rows;
    // The struct is not exposed to QML's type system, so each row becomes a map whose keys are the
    // names QML reads.
    for (const SettingsCategory &category : categories)
        rows.append(QVariantMap{
            {QStringLiteral("id"), category.id},
            {QStringLiteral("title"), category.title},
            {QStringLiteral("icon"), category.icon},
            {QStringLiteral("isBeta"), category.isBeta},
        });
    return rows;
}

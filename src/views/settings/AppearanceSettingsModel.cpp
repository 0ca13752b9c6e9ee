/*
 * Translates between the enum values of the appearance settings and the list positions that QML
 * pickers work with. Nothing is cached: getters ask the settings object, setters and actions write
 * to it, and its change signals are passed on as index changes. A theme changed elsewhere
 * therefore moves the picker too.
 */
#include "AppearanceSettingsModel.h"

#include "app/AccentColorOption.h"
#include "app/AppearanceSettings.h"

namespace {
using Theme = AppearanceSettings::AppTheme;
using FontSize = AppearanceSettings::AppFontSize;
// The order is a contract: names and indexes both come from this list, so Dark is entry 1 of
// themeNames() and themeIndex() 1. Reordering moves both together.
const QList<Theme> themes{Theme::Light, Theme::Dark, Theme::System};
const QList<FontSize> fontSizes{FontSize::Small, FontSize::Medium, FontSize::Large};
} // namespace

AppearanceSettingsModel::AppearanceSettingsModel(QObject *parent)
    : AppearanceSettingsModel(AppearanceSettings::shared(), parent)
{
}

AppearanceSettingsModel::AppearanceSettingsModel(AppearanceSettings &settings, QObject *parent)
    : QObject(parent), m_settings(settings)
{
    connect(&m_settings, &AppearanceSettings::themeChanged, this, &AppearanceSettingsModel::themeIndexChanged);
    connect(&m_settings, &AppearanceSettings::fontSizeChanged, this, &AppearanceSettingsModel::fontSizeIndexChanged);
}

QStringList AppearanceSettingsModel::themeNames()
{
    QStringList names;
    for (Theme theme : themes)
        names.append(AppearanceSettings::storedText(theme));
    return names;
}

QStringList AppearanceSettingsModel::fontSizeNames()
{
    QStringList names;
    for (FontSize size : fontSizes)
        names.append(AppearanceSettings::storedText(size));
    return names;
}

int AppearanceSettingsModel::themeIndex() const
{
    // A value missing from the list gives -1, the index of no entry.
    return int(themes.indexOf(m_settings.theme()));
}

void AppearanceSettingsModel::setThemeIndex(int index)
{
    // Out-of-range indexes, such as the -1 of a picker without a selection, are dropped because
    // at() requires a valid position.
    if (index >= 0 && index < themes.size())
        m_settings.setTheme(themes.at(index));
}

int AppearanceSettingsModel::fontSizeIndex() const
{
    return int(fontSizes.indexOf(m_settings.fontSize()));
}

void AppearanceSettingsModel::setFontSizeIndex(int index)
{
    if (index >= 0 && index < fontSizes.size())
        m_settings.setFontSize(fontSizes.at(index));
}

QVariantList AppearanceSettingsModel::accentOptions()
{
    QVariantList options;
    for (const AccentColorOption &option : AccentColorOption::all()) {
        // front() needs a non-empty string, so an empty id serves as its own tooltip; an id "blue"
        // would give "Blue".
        const QString tooltip = option.id.isEmpty() ? option.id : option.id.front().toUpper() + option.id.mid(1);
        options.append(QVariantMap{{"id", option.id}, {"color", option.color}, {"tooltip", tooltip}});
    }
    return options;
}

void AppearanceSettingsModel::chooseAccent(const QString &id)
{
    m_settings.setAccentColorId(id);
}

void AppearanceSettingsModel::resetToDefaults()
{
    m_settings.resetToDefaults();
}

/*
 * Chooses between two fixed palettes by the theme setting and the desktop's scheme, and tells QML
 * when that choice or the accent changes. Changes of either source lead to update(), which works
 * the choice out again and signals only when it differs. A new accent is passed on directly, since
 * it leaves the palette as it is.
 */
#include "views/controls/Theme.h"

#include "platform/SystemColorScheme.h"

#include <QJSEngine>

Theme &Theme::shared()
{
    static auto *instance = new Theme(AppearanceSettings::shared(), SystemColorScheme::shared());
    return *instance;
}

Theme *Theme::create(QQmlEngine *, QJSEngine *)
{
    // Without this the engine would take the object returned from here as its own and could delete
    // it while C++ still uses it.
    QJSEngine::setObjectOwnership(&shared(), QJSEngine::CppOwnership);
    return &shared();
}

Theme::Theme(AppearanceSettings &settings, SystemColorScheme &systemScheme, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_systemScheme(systemScheme)
    , m_dark(new ThemePalette(ThemeColors::dark(), this))
    , m_light(new ThemePalette(ThemeColors::light(), this))
    , m_isDark(usesDarkPalette(settings.theme(), systemScheme.prefersDark()))
{
    connect(&settings, &AppearanceSettings::themeChanged, this, &Theme::update);
    connect(&systemScheme, &SystemColorScheme::prefersDarkChanged, this, &Theme::update);
    connect(&settings, &AppearanceSettings::accentColorIdChanged, this, &Theme::accentColorChanged);
}

bool Theme::usesDarkPalette(AppearanceSettings::AppTheme theme, bool systemPrefersDark)
{
    switch (theme) {
    case AppearanceSettings::AppTheme::Light:
        return false;
    case AppearanceSettings::AppTheme::Dark:
        return true;
    case AppearanceSettings::AppTheme::System:
        return systemPrefersDark;
    }
    // Reached only by a value that is none of the enumerators above.
    return true;
}

QColor Theme::accentLabel() const
{
    return m_settings.accentColorId() == QLatin1String("white") ? QColor(Qt::black) : QColor(Qt::white);
}

QColor Theme::accentFill() const
{
    // The label depends on the accent's id alone, so it is settled first and the fill is fitted to
    // it.
    return ReadableColor::readableOnAll(accentColor(), {accentLabel()}, ThemePalette::textContrast);
}

void Theme::update()
{
    const bool dark = usesDarkPalette(m_settings.theme(), m_systemScheme.prefersDark());
    if (dark == m_isDark)
        return;
    m_isDark = dark;
    emit colorsChanged();
    // The accent itself is unchanged, but accentText and accentLargeText are worked out against
    // the current palette.
    emit accentColorChanged();
}

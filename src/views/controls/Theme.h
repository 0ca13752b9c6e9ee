#pragma once

#include "app/AppearanceSettings.h"
#include "views/controls/ThemePalette.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;
class SystemColorScheme;

// The colours every view reads: `Theme.colors` is the palette of the main window, chosen from the
// appearance theme (light, dark, or the desktop's own scheme); `Theme.dark` is the palette of windows
// that set none; `Theme.accentColor` is the chosen accent.
class Theme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(ThemePalette *colors READ colors NOTIFY colorsChanged)
    Q_PROPERTY(bool isDark READ isDark NOTIFY colorsChanged)
    Q_PROPERTY(ThemePalette *dark READ dark CONSTANT)
    Q_PROPERTY(ThemePalette *light READ light CONSTANT)
    Q_PROPERTY(QColor accentColor READ accentColor NOTIFY accentColorChanged)
    // The accent where it is text (large text needs less), and where it fills a control under its label
    // (`accentLabel`): each the least change of the accent, in its own hue, that is readable there.
    Q_PROPERTY(QColor accentText READ accentText NOTIFY accentColorChanged)
    Q_PROPERTY(QColor accentLargeText READ accentLargeText NOTIFY accentColorChanged)
    Q_PROPERTY(QColor accentFill READ accentFill NOTIFY accentColorChanged)
    Q_PROPERTY(QColor accentLabel READ accentLabel NOTIFY accentColorChanged)

public:
    static Theme &shared();
    // QML gets the shared instance; C++ keeps ownership.
    static Theme *create(QQmlEngine *, QJSEngine *);

    Theme(AppearanceSettings &settings, SystemColorScheme &systemScheme, QObject *parent = nullptr);

    // Light gives the light palette, dark the dark one, system the one matching the desktop's scheme.
    static bool usesDarkPalette(AppearanceSettings::AppTheme theme, bool systemPrefersDark);

    ThemePalette *colors() const { return isDark() ? m_dark : m_light; }
    bool isDark() const { return m_isDark; }
    ThemePalette *dark() const { return m_dark; }
    ThemePalette *light() const { return m_light; }
    QColor accentColor() const { return m_settings.accentColor(); }
    QColor accentText() const { return colors()->accentText(accentColor()); }
    QColor accentLargeText() const { return colors()->accentLargeText(accentColor()); }
    // Black on the white accent, white on every other.
    QColor accentLabel() const;
    QColor accentFill() const;

signals:
    void colorsChanged();
    void accentColorChanged();

private:
    void update();

    AppearanceSettings &m_settings;
    SystemColorScheme &m_systemScheme;
    ThemePalette *m_dark;
    ThemePalette *m_light;
    bool m_isDark;
};

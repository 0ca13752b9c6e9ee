/*
 * Keeps the appearance choices in memory and in the user defaults under one key each. The
 * constructor reads every key once, and from then on getters answer from the fields while setters
 * go through assign, which writes first and signals second. The text tables serve both directions,
 * so what storedText writes is what readCase recognises at the next start.
 */
#include "app/AppearanceSettings.h"

#include "app/AccentColorOption.h"
#include "core/PersistedSwitch.h"
#include "platform/UserDefaults.h"

#include <QJsonValue>
#include <array>
#include <utility>

namespace {
// These strings are the storage format: renaming one makes the value a user already saved
// unreachable, and the default is used instead.
const QString themeKey = QStringLiteral("app_theme");
const QString fontSizeKey = QStringLiteral("app_font_size");
const QString accentKey = QStringLiteral("app_accent_color");
const QString notificationKey = QStringLiteral("app_notification_position");
const QString tokenSpeedKey = QStringLiteral("app_show_token_speed");
const QString userBubbleKey = QStringLiteral("app_colored_user_bubble");

// The same defaults serve the first read and resetToDefaults, so a reset gives the state of a
// start with no stored values.
constexpr auto defaultTheme = AppearanceSettings::AppTheme::Dark;
constexpr auto defaultFontSize = AppearanceSettings::AppFontSize::Medium;
const QString defaultAccentId = QStringLiteral("default");
constexpr auto defaultNotificationPosition = AppearanceSettings::NotificationPosition::TopRight;
constexpr bool defaultShowTokenSpeed = true;
constexpr bool defaultColoredUserBubble = false;

// Each enumeration's cases with their stored texts, used for writing and for reading.
template <typename E, std::size_t N>
using StoredTexts = std::array<std::pair<E, const char16_t *>, N>;

// The texts are stored as well as compared, so changing one turns values saved with the old text
// into the default.
constexpr StoredTexts<AppearanceSettings::AppTheme, 3> themeTexts{{
    {AppearanceSettings::AppTheme::Light, u"Light"},
    {AppearanceSettings::AppTheme::Dark, u"Dark"},
    {AppearanceSettings::AppTheme::System, u"System"},
}};
constexpr StoredTexts<AppearanceSettings::AppFontSize, 3> fontSizeTexts{{
    {AppearanceSettings::AppFontSize::Small, u"Small"},
    {AppearanceSettings::AppFontSize::Medium, u"Medium"},
    {AppearanceSettings::AppFontSize::Large, u"Large"},
}};
constexpr StoredTexts<AppearanceSettings::NotificationPosition, 4> notificationTexts{{
    {AppearanceSettings::NotificationPosition::TopRight, u"Top right"},
    {AppearanceSettings::NotificationPosition::TopLeft, u"Top left"},
    {AppearanceSettings::NotificationPosition::BottomRight, u"Bottom right"},
    {AppearanceSettings::NotificationPosition::BottomLeft, u"Bottom left"},
}};

// Every case needs a row in its table, because a value without one runs into Q_UNREACHABLE, which
// is undefined behaviour in a release build.
template <typename E, std::size_t N>
QString textOf(const StoredTexts<E, N> &texts, E value)
{
    for (const auto &[candidate, text] : texts)
        if (candidate == value)
            return QString::fromUtf16(text);
    Q_UNREACHABLE();
}

// The case stored under `key`; absent, not text, or text naming no case gives `fallback`.
template <typename E, std::size_t N>
E readCase(const UserDefaults &defaults, const QString &key, const StoredTexts<E, N> &texts, E fallback)
{
    // The comparison is exact and case-sensitive: "Dark" gives the Dark case, while "dark" or a
    // number runs through the whole table and gives the fallback.
    const QJsonValue stored = defaults.value(key);
    for (const auto &[candidate, text] : texts)
        if (stored.isString() && stored.toString() == QStringView(text))
            return candidate;
    return fallback;
}

// The write happens even when the field already holds the value, because the field may come from a
// default rather than from storage. If the stored theme is "Blue", the field reads as Dark;
// setTheme(Dark) then replaces "Blue" with "Dark" but emits nothing. When the signal is emitted,
// both the storage call and the field update are done, so a slot reading the getter sees the new
// value.
template <typename T, typename Write>
void assign(T &field, const T &value, Write write, void (AppearanceSettings::*changed)(), AppearanceSettings *self)
{
    write();
    if (field == value)
        return;
    field = value;
    emit(self->*changed)();
}
} // namespace

AppearanceSettings &AppearanceSettings::shared()
{
    static auto *instance = new AppearanceSettings(UserDefaults::shared());
    return *instance;
}

// Fields are filled directly, so construction writes nothing and emits nothing. The defaults are
// kept by reference and must outlive this object. Any stored string is accepted as an accent id,
// even one that matches no option.
AppearanceSettings::AppearanceSettings(UserDefaults &defaults, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_theme(readCase(defaults, themeKey, themeTexts, defaultTheme))
    , m_fontSize(readCase(defaults, fontSizeKey, fontSizeTexts, defaultFontSize))
    , m_accentColorId(defaults.value(accentKey).isString() ? defaults.value(accentKey).toString() : defaultAccentId)
    , m_notificationPosition(readCase(defaults, notificationKey, notificationTexts, defaultNotificationPosition))
    , m_showTokenSpeed(PersistedSwitch::readStored(defaults.value(tokenSpeedKey), defaultShowTokenSpeed))
    , m_coloredUserBubble(PersistedSwitch::readStored(defaults.value(userBubbleKey), defaultColoredUserBubble))
{
}

void AppearanceSettings::setTheme(AppTheme theme)
{
    assign(m_theme, theme, [&] { m_defaults.setValue(themeKey, storedText(theme)); },
           &AppearanceSettings::themeChanged, this);
}

void AppearanceSettings::setFontSize(AppFontSize size)
{
    assign(m_fontSize, size, [&] { m_defaults.setValue(fontSizeKey, storedText(size)); },
           &AppearanceSettings::fontSizeChanged, this);
}

// The accent colour is derived from this id and shares its signal, so going from one unknown id to
// another still signals although the colour stays the same.
void AppearanceSettings::setAccentColorId(const QString &id)
{
    assign(m_accentColorId, id, [&] { m_defaults.setValue(accentKey, id); },
           &AppearanceSettings::accentColorIdChanged, this);
}

void AppearanceSettings::setNotificationPosition(NotificationPosition position)
{
    assign(m_notificationPosition, position, [&] { m_defaults.setValue(notificationKey, storedText(position)); },
           &AppearanceSettings::notificationPositionChanged, this);
}

void AppearanceSettings::setShowTokenSpeed(bool show)
{
    assign(m_showTokenSpeed, show, [&] { m_defaults.setValue(tokenSpeedKey, show); },
           &AppearanceSettings::showTokenSpeedChanged, this);
}

void AppearanceSettings::setColoredUserBubble(bool colored)
{
    assign(m_coloredUserBubble, colored, [&] { m_defaults.setValue(userBubbleKey, colored); },
           &AppearanceSettings::coloredUserBubbleChanged, this);
}

// Goes through the setters one by one, so each value that differs sends its own signal, and a slot
// run by an early one still sees the later settings unreset.
void AppearanceSettings::resetToDefaults()
{
    setTheme(defaultTheme);
    setFontSize(defaultFontSize);
    setAccentColorId(defaultAccentId);
    setNotificationPosition(defaultNotificationPosition);
    setShowTokenSpeed(defaultShowTokenSpeed);
    setColoredUserBubble(defaultColoredUserBubble);
}

QColor AppearanceSettings::accentColor() const
{
    const QList<AccentColorOption> &options = AccentColorOption::all();
    for (const AccentColorOption &option : options)
        if (option.id == m_accentColorId)
            return option.color;
    // The fallback is chosen by position, not by id, so the option list must not be empty and its
    // first entry decides the colour.
    return options.first().color;
}

QString AppearanceSettings::storedText(AppTheme theme)
{
    return textOf(themeTexts, theme);
}

QString AppearanceSettings::storedText(AppFontSize size)
{
    return textOf(fontSizeTexts, size);
}

QString AppearanceSettings::storedText(NotificationPosition position)
{
    return textOf(notificationTexts, position);
}

// With sizes 12, 14 and 16, the Large setting gives 16. The return after the switch is reached
// only by a value outside the enumeration, which is treated as Medium.
qreal AppearanceSettings::textSize(qreal small, qreal medium, qreal large) const
{
    switch (m_fontSize) {
    case AppFontSize::Small: return small;
    case AppFontSize::Medium: return medium;
    case AppFontSize::Large: return large;
    }
    return medium;
}

#pragma once

#include <QColor>
#include <QObject>
#include <QString>

class UserDefaults;

// The look the user chose: theme, text size, accent, notification corner and two switches. Every change
// is written to the user defaults at once; observers are told only when a value really changes.
class AppearanceSettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(AppTheme theme READ theme WRITE setTheme NOTIFY themeChanged)
    Q_PROPERTY(AppFontSize fontSize READ fontSize WRITE setFontSize NOTIFY fontSizeChanged)
    Q_PROPERTY(QString accentColorId READ accentColorId WRITE setAccentColorId NOTIFY accentColorIdChanged)
    Q_PROPERTY(NotificationPosition notificationPosition READ notificationPosition WRITE setNotificationPosition
                   NOTIFY notificationPositionChanged)
    Q_PROPERTY(bool showTokenSpeed READ showTokenSpeed WRITE setShowTokenSpeed NOTIFY showTokenSpeedChanged)
    Q_PROPERTY(bool coloredUserBubble READ coloredUserBubble WRITE setColoredUserBubble
                   NOTIFY coloredUserBubbleChanged)
    Q_PROPERTY(QColor accentColor READ accentColor NOTIFY accentColorIdChanged)

public:
    // Each stored as its text: "Light", "Dark", "System".
    enum class AppTheme { Light, Dark, System };
    Q_ENUM(AppTheme)
    // "Small", "Medium", "Large".
    enum class AppFontSize { Small, Medium, Large };
    Q_ENUM(AppFontSize)
    // "Top right", "Top left", "Bottom right", "Bottom left".
    enum class NotificationPosition { TopRight, TopLeft, BottomRight, BottomLeft };
    Q_ENUM(NotificationPosition)

    // The application's settings, on the shared user defaults; created on first use, never destroyed.
    static AppearanceSettings &shared();

    // Reads the stored values once; a stored value that names no case gives that setting's default.
    explicit AppearanceSettings(UserDefaults &defaults, QObject *parent = nullptr);

    AppTheme theme() const { return m_theme; }
    AppFontSize fontSize() const { return m_fontSize; }
    QString accentColorId() const { return m_accentColorId; }
    NotificationPosition notificationPosition() const { return m_notificationPosition; }
    bool showTokenSpeed() const { return m_showTokenSpeed; }
    bool coloredUserBubble() const { return m_coloredUserBubble; }

    void setTheme(AppTheme theme);
    void setFontSize(AppFontSize size);
    // Kept as given, even when no accent option has that id (the "default" colour is shown then).
    void setAccentColorId(const QString &id);
    void setNotificationPosition(NotificationPosition position);
    void setShowTokenSpeed(bool show);
    void setColoredUserBubble(bool colored);

    // Writes every default back (the keys stay, holding the default values).
    Q_INVOKABLE void resetToDefaults();

    // The one of three sizes that belongs to the chosen text size.
    qreal textSize(qreal small, qreal medium, qreal large) const;

    // The colour of the chosen accent, or of the "default" option when no option has the stored id.
    QColor accentColor() const;

    static QString storedText(AppTheme theme);
    static QString storedText(AppFontSize size);
    static QString storedText(NotificationPosition position);

signals:
    void themeChanged();
    void fontSizeChanged();
    void accentColorIdChanged();
    void notificationPositionChanged();
    void showTokenSpeedChanged();
    void coloredUserBubbleChanged();

private:
    UserDefaults &m_defaults;
    AppTheme m_theme;
    AppFontSize m_fontSize;
    QString m_accentColorId;
    NotificationPosition m_notificationPosition;
    bool m_showTokenSpeed;
    bool m_coloredUserBubble;
};

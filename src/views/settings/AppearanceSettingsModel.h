#pragma once

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqml.h>

class AppearanceSettings;

// What the Appearance page shows of the shared appearance settings: the entries of its two pickers, the
// accent swatches, and the choices written back at once.
class AppearanceSettingsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList themeNames READ themeNames CONSTANT)
    Q_PROPERTY(QStringList fontSizeNames READ fontSizeNames CONSTANT)
    Q_PROPERTY(int themeIndex READ themeIndex WRITE setThemeIndex NOTIFY themeIndexChanged)
    Q_PROPERTY(int fontSizeIndex READ fontSizeIndex WRITE setFontSizeIndex NOTIFY fontSizeIndexChanged)
    // One map per accent option, in order: id, color, tooltip (the id capitalised).
    Q_PROPERTY(QVariantList accentOptions READ accentOptions CONSTANT)

public:
    explicit AppearanceSettingsModel(QObject *parent = nullptr);
    AppearanceSettingsModel(AppearanceSettings &settings, QObject *parent = nullptr);

    static QStringList themeNames();
    static QStringList fontSizeNames();
    int themeIndex() const;
    void setThemeIndex(int index);
    int fontSizeIndex() const;
    void setFontSizeIndex(int index);
    static QVariantList accentOptions();

    // Assigns the accent, stored at once even when it is the current one.
    Q_INVOKABLE void chooseAccent(const QString &id);
    Q_INVOKABLE void resetToDefaults();

signals:
    void themeIndexChanged();
    void fontSizeIndexChanged();

private:
    AppearanceSettings &m_settings;
};

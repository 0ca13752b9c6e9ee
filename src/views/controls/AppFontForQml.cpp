/*
 * Forwards QML's font requests to AppFont and reads the text sizes from the shared
 * AppearanceSettings at every call. No size is stored here, so relaying the settings' change
 * signal is enough to bring QML bindings up to date.
 */
#include "views/controls/AppFontForQml.h"

#include "app/AppFont.h"
#include "app/AppearanceSettings.h"

AppFontForQml::AppFontForQml(QObject *parent)
    : QObject(parent)
{
    // One signal serves both size properties, so a changed setting makes QML read bodySize and
    // secondarySize again.
    connect(&AppearanceSettings::shared(), &AppearanceSettings::fontSizeChanged, this,
            &AppFontForQml::textSizesChanged);
}

QFont AppFontForQml::sans(qreal size, int weight) const
{
    return AppFont::sans(size, QFont::Weight(weight));
}

QFont AppFontForQml::mono(qreal size, int weight) const
{
    return AppFont::mono(size, QFont::Weight(weight));
}

QFont AppFontForQml::system(qreal size, int weight) const
{
    return AppFont::system(size, QFont::Weight(weight));
}

QFont AppFontForQml::systemMono(qreal size, int weight) const
{
    return AppFont::systemMono(size, QFont::Weight(weight));
}

qreal AppFontForQml::bodySize() const
{
    return AppearanceSettings::shared().textSize(13, 15, 17);
}

qreal AppFontForQml::secondarySize() const
{
    return AppearanceSettings::shared().textSize(12, 14, 16);
}

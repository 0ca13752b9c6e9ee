#pragma once

#include "computer/DesktopResult.h"

#include <QJsonObject>

// The computer tools that hand things to the desktop: starting and quitting applications by the names of
// their desktop entries, and opening web addresses, files and folders with the user's default applications.
// Each waits for the desktop's answer, so they run off the interface thread.
namespace DesktopAppTools {

DesktopResult openApp(const QJsonObject &arguments);
DesktopResult quitApp(const QJsonObject &arguments);
DesktopResult openURL(const QJsonObject &arguments);
DesktopResult openPath(const QJsonObject &arguments);
// Scripts of the other platform's scripting language cannot run here; the model is told so.
DesktopResult runAppleScript(const QJsonObject &arguments);

} // namespace DesktopAppTools

#pragma once

#include <QString>

// A message for the user outside any window of ours: the desktop's notification service on the session bus.
namespace DesktopNotification {

// Shows `summary` and `body` as one notification; false when no notification service took it.
bool show(const QString &summary, const QString &body);

} // namespace DesktopNotification

/*
 * Asks the session bus for the file manager's ShowItems and falls back to opening the parent
 * folder, either at once without a bus or later from the reply handler. That handler runs from the
 * event loop, after reveal has returned.
 */
#include "platform/FileManager.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace FileManager {

void reveal(const QString &path)
{
    const QString folder = QFileInfo(path).absolutePath();
    // Holds the folder by value, since the reply handler's copy outlives this call.
    const auto openFolder = [folder] { QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); };
    QDBusMessage showItems = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    showItems << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openFolder();
        return;
    }
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(showItems));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [openFolder](QDBusPendingCallWatcher *call) {
        if (call->isError())
            openFolder();
        // The watcher has no parent, so it is freed here, deferred because its own signal is still
        // being delivered.
        call->deleteLater();
    });
}

} // namespace FileManager

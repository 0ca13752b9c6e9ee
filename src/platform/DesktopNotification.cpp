#include "platform/DesktopNotification.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

namespace {
const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString objectPath = QStringLiteral("/org/freedesktop/Notifications");
// Long enough for the bus to start a service that is not running yet.
constexpr int replyTimeoutMs = 5000;
constexpr int serverChoosesHowLong = -1;
} // namespace

bool DesktopNotification::show(const QString &summary, const QString &body)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage notify = QDBusMessage::createMethodCall(service, objectPath, service, QStringLiteral("Notify"));
    notify << QStringLiteral("Ovri") // application name
           << 0u                     // replaces no earlier notification
           << QString()              // no icon
           << summary << body << QStringList() << QVariantMap() << serverChoosesHowLong;
    return bus.call(notify, QDBus::Block, replyTimeoutMs).type() == QDBusMessage::ReplyMessage;
}

/*
 * Starts with a guess from the platform palette and replaces it once the desktop portal answers
 * over D-Bus. The constructor stores the guess, then askPortal() subscribes to changes and sends
 * one asynchronous read, so start-up does not wait for the portal. The reply and later change
 * signals both end in setPrefersDark(), the one place that updates the state and tells listeners.
 */
#include "platform/SystemColorScheme.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QPalette>

namespace {
const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceNamespace = QStringLiteral("org.freedesktop.appearance");
const QString colorSchemeKey = QStringLiteral("color-scheme");
constexpr uint portalPrefersDark = 1;

bool paletteLooksDark()
{
    const QPalette palette = QGuiApplication::palette();
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

// The portal wraps the value in one or two variants depending on its version.
uint unwrapped(QVariant value)
{
    // A value of 1 wrapped twice takes two rounds and a bare one none. Something that is not a
    // number converts to 0 and so counts as not dark.
    while (value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value.toUInt();
}
} // namespace

SystemColorScheme &SystemColorScheme::shared()
{
    static auto *instance = new SystemColorScheme;
    return *instance;
}

SystemColorScheme::SystemColorScheme()
    : m_prefersDark(paletteLooksDark())
{
    askPortal();
}

void SystemColorScheme::askPortal()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // Subscribing comes before the read, so a change made while the reply is on its way is not
    // missed.
    bus.connect(portalService, portalPath, settingsInterface, QStringLiteral("SettingChanged"), this,
                SLOT(onSettingChanged(QString, QString, QDBusVariant)));
    QDBusMessage read = QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface,
                                                       QStringLiteral("Read"));
    read << appearanceNamespace << colorSchemeKey;
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(read), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *call) {
        const QDBusPendingReply<QVariant> reply = *call;
        // On an error the palette's guess stays in place.
        if (!reply.isError())
            setPrefersDark(unwrapped(reply.value()) == portalPrefersDark);
        call->deleteLater();
    });
}

void SystemColorScheme::onSettingChanged(const QString &group, const QString &key, const QDBusVariant &value)
{
    // The signal reports changes of other settings too, so both group and key must match.
    if (group == appearanceNamespace && key == colorSchemeKey)
        setPrefersDark(unwrapped(value.variant()) == portalPrefersDark);
}

void SystemColorScheme::setPrefersDark(bool dark)
{
    if (m_prefersDark == dark)
        return;
    m_prefersDark = dark;
    emit prefersDarkChanged();
}

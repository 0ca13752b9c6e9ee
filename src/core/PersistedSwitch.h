#pragma once

#include <QJsonValue>
#include <QObject>
#include <QString>

class UserDefaults;

// An on/off setting with one observed property, read once from the settings and written at once when it
// changes. The application's switches (always-allow, web search, computer control, the two of memory) are each
// one of these.
class PersistedSwitch : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isEnabled READ isEnabled WRITE setEnabled NOTIFY isEnabledChanged)
public:
    // A stored switch as a Boolean setting of the first platform was read: `defaultValue` when nothing is
    // stored, a number is on when it is not zero, anything else that is not a Boolean is off.
    static bool readStored(const QJsonValue &stored, bool defaultValue);

    // Takes `defaultValue` while `key` has never been written; a stored value is read by readStored().
    PersistedSwitch(UserDefaults &defaults, QString key, bool defaultValue, QObject *parent = nullptr);

    bool isEnabled() const { return m_enabled; }
    // Writes the new value at once; setting the current value notifies no one and writes nothing.
    void setEnabled(bool enabled);

signals:
    void isEnabledChanged();

private:
    UserDefaults &m_defaults;
    const QString m_key;
    bool m_enabled;
};

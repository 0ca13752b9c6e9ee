#pragma once

#include <QObject>

class QDBusVariant;

// Whether the desktop asks applications for dark colours. Read from the desktop's settings portal
// (org.freedesktop.appearance color-scheme) and followed as it changes; without a portal the colours of
// the platform theme decide.
class SystemColorScheme : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool prefersDark READ prefersDark NOTIFY prefersDarkChanged)
public:
    // Created on first use, never destroyed.
    static SystemColorScheme &shared();

    bool prefersDark() const { return m_prefersDark; }

signals:
    void prefersDarkChanged();

private slots:
    void onSettingChanged(const QString &group, const QString &key, const QDBusVariant &value);

private:
    SystemColorScheme();
    void askPortal();
    void setPrefersDark(bool dark);

    bool m_prefersDark;
};

#pragma once

#include <QObject>

class UserDefaults;

// The switch that lets models use the computer-control tools; off until the user turns it on.
class DesktopControlStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isEnabled READ isEnabled WRITE setEnabled NOTIFY isEnabledChanged)
public:
    static DesktopControlStore &shared();
    explicit DesktopControlStore(UserDefaults &defaults, QObject *parent = nullptr);

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

signals:
    void isEnabledChanged();

private:
    UserDefaults &m_defaults;
    bool m_enabled;
};

#pragma once

#include <QObject>

class UserDefaults;

// The switch that offers web search to the models; on until the user turns it off.
class WebSearchStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isEnabled READ isEnabled WRITE setEnabled NOTIFY isEnabledChanged)
public:
    // The process-wide store on the application's settings; created on first use, never destroyed.
    static WebSearchStore &shared();

    explicit WebSearchStore(UserDefaults &defaults, QObject *parent = nullptr);

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

signals:
    void isEnabledChanged();

private:
    UserDefaults &m_defaults;
    bool m_enabled;
};

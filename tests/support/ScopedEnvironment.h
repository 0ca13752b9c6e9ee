#pragma once

#include <QByteArray>
#include <QtGlobal>

// Sets an environment variable while it lives; the previous value (or its absence) comes back after.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char *name, const QByteArray &value) : m_name(name), m_previous(qgetenv(name))
    {
        m_hadPrevious = qEnvironmentVariableIsSet(name);
        qputenv(name, value);
    }
    ~ScopedEnvironment()
    {
        if (m_hadPrevious)
            qputenv(m_name, m_previous);
        else
            qunsetenv(m_name);
    }
    ScopedEnvironment(const ScopedEnvironment &) = delete;
    ScopedEnvironment &operator=(const ScopedEnvironment &) = delete;

private:
    const char *m_name;
    QByteArray m_previous;
    bool m_hadPrevious = false;
};

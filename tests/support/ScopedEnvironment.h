#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QtGlobal>
#include <optional>
#include <utility>

// Sets an environment variable while it lives. Guards of one variable may end in any order (one replaced by
// a newer one ends after it): the variable always holds the value of the newest guard still alive, and the
// value it had before the first of them (or its absence) once none is.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char *name, const QByteArray &value) : m_name(name), m_value(value)
    {
        Layers &layers = layersOf(m_name);
        if (layers.live.isEmpty() && qEnvironmentVariableIsSet(name))
            layers.original = qgetenv(name);
        layers.live.append(this);
        qputenv(name, value);
    }
    ~ScopedEnvironment()
    {
        Layers &layers = layersOf(m_name);
        layers.live.removeOne(this);
        if (!layers.live.isEmpty())
            qputenv(m_name, layers.live.constLast()->m_value);
        else if (layers.original)
            qputenv(m_name, *std::exchange(layers.original, std::nullopt));
        else
            qunsetenv(m_name);
    }
    ScopedEnvironment(const ScopedEnvironment &) = delete;
    ScopedEnvironment &operator=(const ScopedEnvironment &) = delete;

private:
    struct Layers {
        std::optional<QByteArray> original;
        QList<const ScopedEnvironment *> live; // oldest first
    };
    static Layers &layersOf(const char *name)
    {
        static QHash<QByteArray, Layers> all;
        return all[QByteArray(name)];
    }

    const char *m_name;
    QByteArray m_value;
};

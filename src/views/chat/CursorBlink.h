#pragma once

#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <functional>

// The brightness of the typing cursor: from the moment it runs, every half second it reads the clock and
// is bright in the first half of each second of the wall clock, faint in the second half.
class CursorBlink : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY runningChanged)
    Q_PROPERTY(bool bright READ bright NOTIFY brightChanged)

public:
    using Clock = std::function<qint64()>; // milliseconds since 1970

    explicit CursorBlink(QObject *parent = nullptr);

    // Every blink reads this clock; tests put a manual one in place (an empty function restores the real one).
    static void setClock(Clock clock);
    static bool isBrightAt(qint64 msSinceEpoch) { return (msSinceEpoch / 500) % 2 == 0; }

    bool running() const { return m_timer.isActive(); }
    void setRunning(bool running);
    bool bright() const { return m_bright; }

signals:
    void runningChanged();
    void brightChanged();

private:
    void tick();

    QTimer m_timer;
    bool m_bright = true;
};

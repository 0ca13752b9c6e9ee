#pragma once

#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QStringList>
#include <QTest>
#include <memory>

// A private X display (Xvfb) with a real window manager (openbox), driven with xdotool as a user's mouse
// would. Available when the three programs are installed.
class DesktopSession {
public:
    static bool available()
    {
        for (const char *program : {"Xvfb", "openbox", "xdotool"})
            if (QStandardPaths::findExecutable(program).isEmpty())
                return false;
        return true;
    }

    DesktopSession()
    {
        m_server.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1920x1200x24", "-nolisten", "tcp"});
        if (!m_server.waitForReadyRead(10000))
            return;
        m_display = ':' + QString::fromLatin1(m_server.readAllStandardOutput()).trimmed();
        m_windowManager.setProcessEnvironment(environment());
        m_windowManager.start("openbox", {"--sm-disable"});
        QTest::qWait(800); // openbox takes over the display
    }

    ~DesktopSession()
    {
        for (QProcess *process : {&m_windowManager, &m_server}) {
            process->terminate();
            process->waitForFinished(3000);
        }
    }

    bool isRunning() const { return !m_display.isEmpty() && m_windowManager.state() == QProcess::Running; }

    // The system environment with this display and Qt's X11 platform.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", m_display);
        env.insert("QT_QPA_PLATFORM", "xcb");
        return env;
    }

    // Runs xdotool with `arguments` and returns what it printed.
    QString xdotool(const QStringList &arguments) const
    {
        QProcess tool;
        tool.setProcessEnvironment(environment());
        tool.start("xdotool", arguments);
        tool.waitForFinished(20000);
        return QString::fromLatin1(tool.readAllStandardOutput()).trimmed();
    }

    // The visible window of the process `pid`, waiting until it is shown.
    QString windowOf(qint64 pid) const
    {
        return xdotool({"search", "--sync", "--onlyvisible", "--pid", QString::number(pid)}).split('\n').last();
    }

    QRect geometry(const QString &window) const
    {
        QRect rect;
        for (const QString &line : xdotool({"getwindowgeometry", "--shell", window}).split('\n')) {
            const QString value = line.section('=', 1);
            if (line.startsWith("X="))
                rect.moveLeft(value.toInt());
            else if (line.startsWith("Y="))
                rect.moveTop(value.toInt());
            else if (line.startsWith("WIDTH="))
                rect.setWidth(value.toInt());
            else if (line.startsWith("HEIGHT="))
                rect.setHeight(value.toInt());
        }
        return rect;
    }

    // Presses the left button at `from`, moves in steps to `to` and releases it there (screen coordinates).
    void drag(QPoint from, QPoint to) const
    {
        const QPoint step = (to - from) / 4;
        // The window manager takes the move or resize over from where the pointer is when the program asks
        // for it; the pause lets a program slowed down by a busy machine ask before the pointer moves on.
        QStringList arguments{"mousemove", QString::number(from.x()), QString::number(from.y()), "mousedown", "1",
                              "sleep", "0.5"};
        for (int i = 1; i <= 4; ++i) {
            const QPoint at = i == 4 ? to : from + step * i;
            arguments << "sleep" << "0.1" << "mousemove" << QString::number(at.x()) << QString::number(at.y());
        }
        arguments << "sleep" << "0.2" << "mouseup" << "1";
        xdotool(arguments);
    }

private:
    QProcess m_server;
    QProcess m_windowManager;
    QString m_display;
};

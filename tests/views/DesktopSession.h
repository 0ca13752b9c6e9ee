#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QStringList>
#include <QTest>
#include <cstdlib>
#include <xcb/xcb.h>

// A private X display (Xvfb) with a real window manager (openbox), driven with xdotool as a user's mouse
// would. Available when the three programs are installed. Starting one takes a while, so a test executable
// shares one session between all its tests.
class DesktopSession {
public:
    static bool available()
    {
        for (const char *program : {"Xvfb", "openbox", "xdotool"})
            if (QStandardPaths::findExecutable(program).isEmpty())
                return false;
        return true;
    }

    // The session of this test executable, started on first use and ended when the application ends.
    static DesktopSession &shared()
    {
        static DesktopSession *session = [] {
            auto *started = new DesktopSession;
            qAddPostRoutine([] { delete session; });
            return started;
        }();
        return *session;
    }

    DesktopSession(const DesktopSession &) = delete;
    DesktopSession &operator=(const DesktopSession &) = delete;

    ~DesktopSession()
    {
        if (m_connection)
            xcb_disconnect(m_connection);
        for (QProcess *process : {&m_windowManager, &m_server}) {
            process->terminate();
            process->waitForFinished(3000);
        }
    }

    bool isRunning() const { return m_managed && m_windowManager.state() == QProcess::Running; }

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

    // The visible window of the process `pid`, waiting until it is shown. The search fails outright when a
    // window it looks at is destroyed meanwhile (a starting program makes and drops helper windows), so it
    // is asked again until it answers.
    QString windowOf(qint64 pid) const
    {
        QDeadlineTimer deadline(20000);
        QString window;
        while (window.isEmpty() && !deadline.hasExpired()) {
            window = xdotool({"search", "--sync", "--onlyvisible", "--pid", QString::number(pid)}).split('\n').last();
            if (window.isEmpty())
                QTest::qWait(50);
        }
        return window;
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

    // Presses the left button at `from` on `window`, waits until the window manager has taken the pointer
    // over (the move or resize that the press asks for has begun), moves in steps to `to` and releases the
    // button there (screen coordinates). False when the window manager never took the pointer.
    bool drag(const QString &window, QPoint from, QPoint to)
    {
        watchPointerLeaving(window);
        xdotool({"mousemove", QString::number(from.x()), QString::number(from.y()), "mousedown", "1"});
        // The window manager grabs the pointer when it begins; the window under it sees the pointer leave.
        const bool begun = QTest::qWaitFor([this] { return pointerWasGrabbed(); }, 20000);
        const QPoint step = (to - from) / 4;
        QStringList arguments;
        for (int i = 1; i <= 4; ++i) {
            const QPoint at = i == 4 ? to : from + step * i;
            arguments << "mousemove" << QString::number(at.x()) << QString::number(at.y());
        }
        xdotool(arguments << "mouseup" << "1");
        return begun;
    }

    // Presses the left button at `at` and releases it at `releaseAt`, as a hand that is never quite still
    // clicks.
    void click(QPoint at, QPoint releaseAt) const
    {
        xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "mousedown", "1", "mousemove",
                 QString::number(releaseAt.x()), QString::number(releaseAt.y()), "mouseup", "1"});
    }

private:
    DesktopSession()
    {
        if (!startDisplay())
            return;
        m_windowManager.setProcessEnvironment(environment());
        m_windowManager.start("openbox", {"--sm-disable"});
        m_managed = QTest::qWaitFor([this] { return windowManagerIsActive(); }, 20000);
    }

    // Starts Xvfb and connects to it. Only an abstract socket: a socket file could be removed by another
    // display of that number ending. A display of the same number in another network namespace (another
    // test run) compiles its keymap into the same file, and one of the two can die of it as it starts: a
    // display that does not answer is started again.
    bool startDisplay()
    {
        for (int attempt = 0; attempt < 5; ++attempt) {
            m_server.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1920x1200x24", "-nolisten", "tcp", "-nolisten", "unix"});
            if (m_server.waitForReadyRead(20000)) {
                m_display = ':' + QString::fromLatin1(m_server.readAllStandardOutput()).trimmed();
                // Answered once the display has started whole, refused if it died on the way.
                m_connection = xcb_connect(m_display.toLatin1().constData(), nullptr);
                if (!xcb_connection_has_error(m_connection))
                    return true;
                xcb_disconnect(m_connection);
                m_connection = nullptr;
            }
            m_server.kill();
            m_server.waitForFinished(3000);
        }
        return false;
    }

    // A window manager that has taken over the screen names its check window on the root window.
    bool windowManagerIsActive() const
    {
        const QByteArray name = "_NET_SUPPORTING_WM_CHECK";
        xcb_intern_atom_reply_t *atom =
            xcb_intern_atom_reply(m_connection, xcb_intern_atom(m_connection, 0, name.size(), name.data()), nullptr);
        if (!atom)
            return false;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        xcb_get_property_reply_t *property = xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
        const bool named = property && xcb_get_property_value_length(property) > 0;
        std::free(property);
        std::free(atom);
        return named;
    }

    // Asks the display for the moments the pointer leaves `window` and forgets those seen so far. The
    // request is answered before this returns, so no leave that follows can be missed.
    void watchPointerLeaving(const QString &window)
    {
        const uint32_t mask = XCB_EVENT_MASK_LEAVE_WINDOW;
        std::free(xcb_request_check(m_connection, xcb_change_window_attributes_checked(
                                                      m_connection, window.toUInt(), XCB_CW_EVENT_MASK, &mask)));
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection))
            std::free(event);
    }

    bool pointerWasGrabbed() const
    {
        bool grabbed = false;
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
            if ((event->response_type & 0x7f) == XCB_LEAVE_NOTIFY)
                grabbed |= reinterpret_cast<xcb_leave_notify_event_t *>(event)->mode == XCB_NOTIFY_MODE_GRAB;
            std::free(event);
        }
        return grabbed;
    }

    QProcess m_server;
    QProcess m_windowManager;
    QString m_display;
    xcb_connection_t *m_connection = nullptr;
    bool m_managed = false;
};

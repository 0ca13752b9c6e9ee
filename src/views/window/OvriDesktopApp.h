#pragma once

#include "views/window/AppDelegate.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The application object: its delegate and its two window scenes, the main window (open from launch)
// and the "Model Page" windows that views open for a web address. Stores are not handed down from here;
// each is a process-wide shared instance.
class OvriDesktopApp : public QObject {
    Q_OBJECT

public:
    // What must happen before the application object exists: how the heap gives memory back, and what the
    // web engine needs of the process (the engine is loaded, and a web view created, only when a view first
    // shows a page).
    static void prepareProcess();

    // Needs the application object; there is one per process. Brings the settings of an older installation
    // over first, before anything of the application reads settings.
    OvriDesktopApp();
    ~OvriDesktopApp() override;

    // QML gets the one instance; C++ keeps ownership.
    static OvriDesktopApp *create(QQmlEngine *, QJSEngine *);

    // Opens the main window and queues the launch sequence; false when the main window cannot be built.
    bool launch();

    QQuickWindow *mainWindow() const { return m_mainWindow; }
    // The main window followed by the open model pages, oldest first.
    QList<QQuickWindow *> windows() const;

    // What a second launch asks for: the main window again (also when it was closed while a model page
    // kept the application running), in front.
    void bringForward();

    // Opens a "Model Page" window for `url`, or brings forward the one already showing it.
    Q_INVOKABLE void openModelPage(const QUrl &url);

signals:
    void windowOpened(QQuickWindow *window);

private:
    QQmlApplicationEngine m_engine;
    AppDelegate m_delegate;
    QPointer<QQuickWindow> m_mainWindow;
    QList<QPointer<QQuickWindow>> m_modelPages;
};

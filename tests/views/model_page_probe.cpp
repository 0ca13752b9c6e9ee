// Usage: model_page_probe URL
// Prepares the process and builds the application object as a launch does, opens the model page of URL
// (a web view), and prints "loaded" once the page has loaded, then ends by itself with status 0; after
// 60 seconds without a page it prints "not loaded" and ends with 2.
#include "views/window/OvriDesktopApp.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>

Q_IMPORT_QML_PLUGIN(OvriPlugin)

int main(int argc, char *argv[])
{
    OvriDesktopApp::prepareProcess();
    QGuiApplication app(argc, argv);
    if (argc < 2)
        return 1;
    OvriDesktopApp ovri;
    ovri.openModelPage(QUrl(QString::fromLocal8Bit(argv[1])));

    const QDeadlineTimer deadline(60000);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        const QList<QQuickWindow *> windows = ovri.windows();
        QObject *view = windows.isEmpty() ? nullptr : windows.last()->findChild<QObject *>("modelPageWebView");
        if (view && !view->property("loading").toBool() && view->property("loadProgress").toInt() == 100) {
            std::printf("loaded\n");
            app.exit(0);
        } else if (deadline.hasExpired()) {
            std::printf("not loaded\n");
            app.exit(2);
        }
    });
    poll.start(100);
    return app.exec();
}

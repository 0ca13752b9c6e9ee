// ovri-capture: starts the application as `ovri` does (without the single-instance hand-over) and writes
// a PNG of each window once it has been drawn, then exits. scripts/screenshot runs it on temporary
// folders; the start-up benchmark runs it with --report-first-frame.
//
//   ovri-capture --out DIR [--size WxH] [--model-page URL]
//   ovri-capture --scene NAME [--theme light|dark] --out DIR   one named scene of views (Scenes.cpp), one PNG
//                                          per shot: NAME-THEME-SHOT.png
//   ovri-capture --scene list              names the scenes
//   ovri-capture --report-first-frame      prints "first-frame" when the main window has been drawn and
//                                          keeps running until it is stopped
//       [--report-chats-loaded]            then creates the chat view model and prints "chats-shown" once
//                                          the window shows the stored chats and "chats-loaded" once their
//                                          messages are read
//       [--bare-window]                    draws a bare window of the same modules in place of the main
//                                          window (what the start-up benchmark compares against)

#include "Scenes.h"
#include "SettledFrame.h"
#include "app/AppearanceSettings.h"
#include "app/ChatViewModel.h"
#include "views/controls/ViewImageProviders.h"
#include "views/window/OvriDesktopApp.h"

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QtMath>
#include <functional>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <cstdio>
#include <cstring>

Q_IMPORT_QML_PLUGIN(OvriPlugin)

namespace {
// How long a window may take to settle (a busy machine included) before the capture gives up.
constexpr int giveUpMs = 60000;

void fail(const QString &message)
{
    std::fprintf(stderr, "ovri-capture: %s\n", qPrintable(message));
    std::exit(1);
}

void report(const char *line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

// Says "first-frame" as the window's first frame is handed over for presenting, from the thread that hands
// it over: a queued report would wait for the window's own handlers of the same moment (the main window
// builds its content then) and count them as part of the first frame.
void reportFirstFrame(QQuickWindow *window)
{
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [] { report("first-frame"); },
                     Qt::ConnectionType(Qt::DirectConnection | Qt::SingleShotConnection));
}

// After the first frame, as the root view will: the chat view model, which lists the stored chats and reads
// their messages. Says "chats-shown" as the first frame drawn once they are listed is handed over, and
// "chats-loaded" once their messages are read.
void reportStoredChats(QQuickWindow *window)
{
    ChatViewModel &chat = ChatViewModel::shared();
    const auto reportShown = [window] {
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [] { report("chats-shown"); },
                         Qt::ConnectionType(Qt::DirectConnection | Qt::SingleShotConnection));
        window->update();
    };
    if (chat.areConversationsListed())
        reportShown();
    else
        QObject::connect(&chat, &ChatViewModel::conversationsListed, window, reportShown, Qt::SingleShotConnection);
    if (!chat.isLoadingConversations())
        report("chats-loaded");
    else
        QObject::connect(&chat, &ChatViewModel::conversationsLoaded, &chat, [] { report("chats-loaded"); });
}

// A window with nothing in it, built by an engine that imports the same modules as the main window.
int runBareWindow(QGuiApplication &app)
{
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.loadData("import QtQuick\nimport Ovri\nWindow { width: 1100; height: 760; visible: true }");
    auto *window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (!window)
        fail("the bare window could not be built");
    reportFirstFrame(window);
    return app.exec();
}

// Shows the scene in a window sized to its content and writes one PNG per shot, one after the other.
int runScene(QGuiApplication &app, const CaptureScene &scene, const QString &theme, const QString &outFolder)
{
    AppearanceSettings::shared().setTheme(theme == "light" ? AppearanceSettings::AppTheme::Light
                                                           : AppearanceSettings::AppTheme::Dark);
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    addViewImageProviders(engine);
    if (scene.setUp)
        scene.setUp();
    QQmlComponent component(&engine, scene.qml);
    if (component.isError())
        fail("the scene could not be built: " + component.errorString());
    auto *content = qobject_cast<QQuickItem *>(component.createWithInitialProperties(scene.properties));
    if (!content)
        fail("the scene could not be built: " + component.errorString());
    QQuickWindow window;
    window.setColor(Qt::transparent);
    content->setParentItem(window.contentItem());
    content->setWidth(scene.width);
    const auto fitWindow = [&] { window.resize(scene.width, qMax(1, qCeil(content->implicitHeight()))); };
    QObject::connect(content, &QQuickItem::implicitHeightChanged, &window, fitWindow);
    fitWindow();
    content->setHeight(content->implicitHeight());
    QObject::connect(content, &QQuickItem::implicitHeightChanged, content,
                     [content] { content->setHeight(content->implicitHeight()); });
    window.show();

    qsizetype next = 0;
    std::function<void()> takeNext = [&] {
        if (next == scene.shots.size()) {
            app.quit();
            return;
        }
        const CaptureScene::Shot &shot = scene.shots.at(next++);
        const QString file = QStringLiteral("%1-%2%3.png").arg(scene.name, theme, shot.name.isEmpty() ? QString() : "-" + shot.name);
        if (content->property("shot").isValid())
            content->setProperty("shot", shot.name);
        if (shot.prepare)
            shot.prepare();
        const auto lacking = shot.missing ? std::function<QString()>([missing = shot.missing, content] { return missing(content); })
                                          : std::function<QString()>();
        new SettledFrame(&window, [&, file] {
            const QString path = QDir(outFolder).filePath(file);
            if (!window.grabWindow().save(path))
                fail("cannot write " + path);
            std::printf("%s\n", qPrintable(path));
            takeNext();
        }, [file](const QStringList &pending) { fail(file + " did not settle: " + pending.join("; ")); }, giveUpMs, lacking);
    };
    QObject::connect(&window, &QQuickWindow::frameSwapped, &app, [&] { takeNext(); }, Qt::SingleShotConnection);
    return app.exec();
}

// The window's object name, numbered from the second window of the same name on.
QString fileNameFor(QQuickWindow *window, QStringList &used)
{
    const QString name = window->objectName().isEmpty() ? QStringLiteral("window") : window->objectName();
    QString file = name + ".png";
    for (int n = 2; used.contains(file); ++n)
        file = QStringLiteral("%1-%2.png").arg(name).arg(n);
    used << file;
    return file;
}
} // namespace

int main(int argc, char *argv[])
{
    // Grabbing a window from the threaded render loop crashes Qt 6.4 under Xvfb; one thread is enough
    // for pictures. The start-up report keeps the render loop the application would use.
    const bool reportOnly = std::any_of(argv + 1, argv + argc, [](const char *arg) {
        return std::strcmp(arg, "--report-first-frame") == 0;
    });
    if (!reportOnly && !qEnvironmentVariableIsSet("QSG_RENDER_LOOP"))
        qputenv("QSG_RENDER_LOOP", "basic");
    OvriDesktopApp::prepareProcess();
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName("Ovri");
    QGuiApplication::setOrganizationName("Ovri");

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption outOption("out", "Folder for the PNG files.", "DIR");
    const QCommandLineOption sizeOption("size", "Size of the main window.", "WxH");
    const QCommandLineOption modelPageOption("model-page", "Also open a model page for this address.", "URL");
    const QCommandLineOption reportOption("report-first-frame", "Print \"first-frame\" once the main window is drawn.");
    const QCommandLineOption chatsOption("report-chats-loaded",
                                         "Then print \"chats-shown\" and \"chats-loaded\" once the stored chats are shown and read.");
    const QCommandLineOption bareOption("bare-window", "Report the first frame of a bare window instead.");
    const QCommandLineOption sceneOption("scene", "Draw this named scene of views (\"list\" names them).", "NAME");
    const QCommandLineOption themeOption("theme", "Palette of the scene: light or dark.", "THEME", "dark");
    parser.addOptions({outOption, sizeOption, modelPageOption, reportOption, chatsOption, bareOption, sceneOption,
                       themeOption});
    parser.process(app);
    if (parser.isSet(sceneOption)) {
        const QString name = parser.value(sceneOption);
        if (name == "list") {
            for (const CaptureScene &scene : CaptureScenes::all())
                std::printf("%s\t%s\n", qPrintable(scene.name), qPrintable(scene.description));
            return 0;
        }
        const CaptureScene *scene = CaptureScenes::find(name);
        if (!scene)
            fail("no scene named " + name + " (--scene list names them)");
        const QString theme = parser.value(themeOption);
        if (theme != "light" && theme != "dark")
            fail("--theme must be light or dark");
        const QString folder = parser.value(outOption);
        if (folder.isEmpty() || !QDir().mkpath(folder))
            fail("--out must name a folder that can be created");
        return runScene(app, *scene, theme, folder);
    }
    if (reportOnly && parser.isSet(bareOption))
        return runBareWindow(app);
    const bool reportChats = reportOnly && parser.isSet(chatsOption);

    const QString outFolder = parser.value(outOption);
    if (!reportOnly && (outFolder.isEmpty() || !QDir().mkpath(outFolder)))
        fail("--out must name a folder that can be created");

    OvriDesktopApp ovri;
    int pending = 0;
    QStringList written;
    QObject::connect(&ovri, &OvriDesktopApp::windowOpened, &app, [&](QQuickWindow *window) {
        if (reportOnly && window != ovri.mainWindow())
            return;
        if (reportOnly)
            reportFirstFrame(window);
        ++pending;
        auto drawn = std::make_shared<QMetaObject::Connection>();
        *drawn = QObject::connect(window, &QQuickWindow::frameSwapped, &app, [&, window, drawn] {
            QObject::disconnect(*drawn);
            if (reportOnly) {
                if (reportChats)
                    QTimer::singleShot(0, window, [window] { reportStoredChats(window); });
                return;
            }
            new SettledFrame(window, [&, window] {
                const QString path = QDir(outFolder).filePath(fileNameFor(window, written));
                if (!window->grabWindow().save(path))
                    fail("cannot write " + path);
                std::printf("%s\n", qPrintable(path));
                if (--pending == 0)
                    app.quit();
            }, [window](const QStringList &still) {
                fail(window->objectName() + " did not settle: " + still.join("; "));
            }, giveUpMs);
        });
    });

    if (!ovri.launch())
        fail("the main window could not be built");
    if (parser.isSet(sizeOption)) {
        const auto match = QRegularExpression("^(\\d+)x(\\d+)$").match(parser.value(sizeOption));
        if (!match.hasMatch())
            fail("--size must look like 1100x760");
        ovri.mainWindow()->resize(match.captured(1).toInt(), match.captured(2).toInt());
    }
    if (parser.isSet(modelPageOption))
        ovri.openModelPage(QUrl(parser.value(modelPageOption)));
    if (!reportOnly)
        QTimer::singleShot(giveUpMs, &app, [] { fail("no window was drawn in time"); });
    return app.exec();
}

#include "views/window/OvriDesktopApp.h"

#include "app/LegacyDefaultsMigrator.h"
#include "platform/ProcessMemory.h"
#include "platform/TempLocation.h"
#include "platform/WebEngineSandbox.h"
#include "views/controls/AccessibleItems.h"
#include "views/controls/ViewImageProviders.h"
#include "views/window/AppFocus.h"
#include "views/window/HoverDeliveries.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QSGRendererInterface>

namespace {
OvriDesktopApp *theApp = nullptr;

const QUrl mainWindowUrl(QStringLiteral("qrc:/qt/qml/Ovri/window/MainWindow.qml"));
const QUrl modelPageUrl(QStringLiteral("qrc:/qt/qml/Ovri/models/ModelPageWindow.qml"));
} // namespace

void OvriDesktopApp::prepareProcess()
{
    ProcessMemory::returnLargeBlocksWhenFreed();
    TempLocation::settle();
    // What the web engine needs of a process that shows its pages: windows drawn with OpenGL, sharing their
    // contexts with the one the engine draws in, and for root an engine without its sandbox. The engine
    // itself is loaded only when a page is first shown.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    WebEngineSandbox::allowEngineToStart();
}

OvriDesktopApp::OvriDesktopApp()
{
    Q_ASSERT(!theApp);
    theApp = this;
    // Settings of an older installation come over before anything reads settings: the shared stores, the
    // appearance settings and the chat view model are all first built by the window, which comes later.
    LegacyDefaultsMigrator::migrateIfNeeded();
    m_engine.addImportPath(QStringLiteral("qrc:/qt/qml")); // where the Ovri module lives (not a default in Qt 6.4)
    addViewImageProviders(m_engine);
    installAccessibleItems();
}

OvriDesktopApp::~OvriDesktopApp()
{
    // The model pages are ours, not the engine's: they go before the engine they were built with.
    for (const QPointer<QQuickWindow> &page : std::as_const(m_modelPages))
        delete page.data();
    theApp = nullptr;
}

OvriDesktopApp *OvriDesktopApp::create(QQmlEngine *, QJSEngine *)
{
    QJSEngine::setObjectOwnership(theApp, QJSEngine::CppOwnership);
    return theApp;
}

bool OvriDesktopApp::launch()
{
    // Frameless from the start (MainWindow.qml says why the flags are not its own).
    m_engine.setInitialProperties({{QStringLiteral("flags"), QVariant::fromValue(Qt::Window | Qt::FramelessWindowHint)}});
    m_engine.load(mainWindowUrl);
    const QList<QObject *> roots = m_engine.rootObjects();
    m_mainWindow = roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(roots.first());
    if (!m_mainWindow)
        return false;
    forgetHoverDeliveriesEachFrame(*m_mainWindow);
    emit windowOpened(m_mainWindow);
    // After the first frame, which shows no text, and before the window's content, which comes once the
    // frame's handlers are done: registering the fonts is most of what the window would otherwise wait for.
    connect(m_mainWindow, &QQuickWindow::frameSwapped, &m_delegate, &AppDelegate::applicationDidFinishLaunching,
            Qt::SingleShotConnection);
    return true;
}

QList<QQuickWindow *> OvriDesktopApp::windows() const
{
    QList<QQuickWindow *> all;
    if (m_mainWindow)
        all << m_mainWindow;
    for (const QPointer<QQuickWindow> &page : m_modelPages)
        if (page)
            all << page;
    return all;
}

void OvriDesktopApp::bringForward()
{
    if (m_mainWindow && !m_mainWindow->isVisible())
        m_mainWindow->show();
    AppFocus::activate();
}

void OvriDesktopApp::openModelPage(const QUrl &url)
{
    m_modelPages.removeAll(nullptr);
    for (const QPointer<QQuickWindow> &page : std::as_const(m_modelPages)) {
        if (page->property("url").toUrl() == url) {
            page->raise();
            page->requestActivate();
            return;
        }
    }

    QQmlComponent component(&m_engine, modelPageUrl);
    auto *page = qobject_cast<QQuickWindow *>(component.createWithInitialProperties({{"url", url}}));
    if (!page) {
        qWarning("OvriDesktopApp: cannot open a model page: %s", qPrintable(component.errorString()));
        return;
    }
    connect(page, &QWindow::visibleChanged, page, [page](bool visible) {
        if (!visible) // closed by the user
            page->deleteLater();
    });
    m_modelPages << page;
    emit windowOpened(page);
}

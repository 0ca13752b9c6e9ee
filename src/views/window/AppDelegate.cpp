#include "views/window/AppDelegate.h"

#include "app/AppFonts.h"
#include "local/LocalAIManager.h"
#include "mcp/MCPConnectionStore.h"
#include "server/LocalAPIServerStore.h"
#include "update/SelfUpdateInstaller.h"
#include "update/UpdateChecker.h"
#include "views/window/AppFocus.h"

#include <QGuiApplication>

AppDelegate::AppDelegate(QObject *parent)
    : QObject(parent)
{
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            applicationDidBecomeActive();
    });
}

void AppDelegate::applicationDidFinishLaunching()
{
    // A broken curated catalogue is a defect of the build: it stops the program now rather than later.
    LocalAIManager::curatedCatalog();
    AppFocus::activateApplication();
    AppFonts::registerIfNeeded();
    MCPConnectionStore::shared().reconnectAllAtLaunch(); // runs to its end on its own, one service at a time
    UpdateChecker::removeAbandonedDownloads(); // of a run that was killed while it downloaded
    // Of a run that was killed while it installed: the application folder is whole, the rest is finished.
    SelfUpdateInstaller::finishInterruptedUpdates(SelfUpdateInstaller::Target::running());
    UpdateChecker &updates = UpdateChecker::shared();
    updates.startPeriodicChecksIfNeeded();
    if (updates.isAutoCheckEnabled())
        updates.silentCheck(); // runs to its end on its own
    LocalAPIServerStore::shared().applyToServer(); // listens when the user turned the local API server on
}

void AppDelegate::applicationDidBecomeActive()
{
    AppFocus::activateApplication();
}

#include "views/window/AppDelegate.h"

#include "app/AppFonts.h"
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
    AppFocus::activateApplication();
    AppFonts::registerIfNeeded();
}

void AppDelegate::applicationDidBecomeActive()
{
    AppFocus::activateApplication();
}

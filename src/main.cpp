#include "platform/AppPaths.h"
#include "platform/SingleInstance.h"
#include "views/window/OvriDesktopApp.h"

#include <QGuiApplication>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(OvriPlugin)

int main(int argc, char *argv[])
{
    OvriDesktopApp::prepareProcess();
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName("Ovri");
    QGuiApplication::setOrganizationName("Ovri");

    // A second launch on the same stores hands over to the running one and ends here.
    SingleInstance instance(AppPaths::configFolder() + '\n' + AppPaths::dataFolder());
    if (!instance.claim())
        return 0;

    OvriDesktopApp ovri;
    if (!ovri.launch())
        return 1;
    QObject::connect(&instance, &SingleInstance::activationRequested, &ovri, &OvriDesktopApp::bringForward);
    return app.exec();
}

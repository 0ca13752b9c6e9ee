#include "platform/AppPaths.h"
#include "platform/AppRelaunch.h"
#include "platform/SingleInstance.h"
#include "platform/TerminationSignals.h"
#include "views/window/OvriDesktopApp.h"
#include "views/window/ViewInspector.h"

#include <QGuiApplication>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(OvriPlugin)

int main(int argc, char *argv[])
{
    OvriDesktopApp::prepareProcess();
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName("Ovri");
    QGuiApplication::setOrganizationName("Ovri");

    // Logout, shutdown and Ctrl+C end the application the way closing it does: pending saves are written.
    if (QString error; !TerminationSignals::quitApplicationOnTermination(error))
        qWarning("Ovri: %s", qPrintable(error));

    // A second launch on the same stores hands over to the running one and ends here; one that cannot make
    // sure it is alone does not start either.
    int status = 0;
    {
        SingleInstance instance(AppPaths::configFolder() + '\n' + AppPaths::dataFolder());
        switch (instance.claim()) {
        case SingleInstance::Claim::Claimed:
            break;
        case SingleInstance::Claim::HandedOver:
            return 0;
        case SingleInstance::Claim::Failed:
            qCritical("Ovri cannot make sure that no other copy of it is running (%s), so it does not start: two "
                      "copies would overwrite each other's chats.",
                      qPrintable(instance.errorString()));
            return 1;
        }

        OvriDesktopApp ovri;
        if (!ovri.launch())
            return 1;
        ViewInspector::startIfRequested(ovri);
        QObject::connect(&instance, &SingleInstance::activationRequested, &ovri, &OvriDesktopApp::bringForward);
        status = app.exec();
    }
    // After an update the new version starts only now, when this one no longer claims the stores.
    AppRelaunch::startIfRequested();
    return status;
}

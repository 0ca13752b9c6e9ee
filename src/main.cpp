#include "platform/AppPaths.h"
#include "platform/AppRelaunch.h"
#include "platform/DesktopNotification.h"
#include "platform/SingleInstance.h"
#include "platform/TerminationSignals.h"
#include "views/window/OvriDesktopApp.h"
#include "views/window/ViewInspector.h"

#include <QGuiApplication>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(OvriPlugin)

namespace {
// Says why this launch ends before any window shows: on stderr, and on the desktop for a launch from a menu.
void tellWhyNotStarting(const QString &why)
{
    qCritical("%s", qPrintable(why));
    DesktopNotification::show(QStringLiteral("Ovri did not start"), why);
}
} // namespace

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
        SingleInstance instance({AppPaths::configFolder(), AppPaths::dataFolder()});
        switch (instance.claim()) {
        case SingleInstance::Claim::Claimed:
            break;
        case SingleInstance::Claim::HandedOver:
            return 0;
        case SingleInstance::Claim::RunningElsewhere:
            tellWhyNotStarting(
                QStringLiteral("Another copy of Ovri is running on the same chats, but it could not be brought forward "
                               "(%1), so this one does not start: two copies would overwrite each other's chats.")
                    .arg(instance.errorString()));
            return 1;
        case SingleInstance::Claim::Failed:
            tellWhyNotStarting(
                QStringLiteral("Ovri cannot make sure that no other copy of it is running (%1), so it does not start: "
                               "two copies would overwrite each other's chats.")
                    .arg(instance.errorString()));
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

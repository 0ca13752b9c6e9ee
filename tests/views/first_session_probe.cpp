// Usage: first_session_probe
// Starts the application object as a launch does, opens its window, and prints on one line, as JSON, what
// the shared stores and the appearance settings hold once the window is built.
#include "app/AlwaysAllowStore.h"
#include "app/AppearanceSettings.h"
#include "providers/CustomProviderStore.h"
#include "providers/ModelPreferencesStore.h"
#include "views/window/OvriDesktopApp.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>

Q_IMPORT_QML_PLUGIN(OvriPlugin)

int main(int argc, char *argv[])
{
    OvriDesktopApp::prepareProcess();
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName("Ovri");
    QGuiApplication::setOrganizationName("Ovri");
    OvriDesktopApp ovri;
    if (!ovri.launch())
        return 1;

    QJsonArray providers;
    for (const CustomProviderConfig &config : CustomProviderStore::shared().configs())
        providers.append(config.displayName());
    QStringList favourites = ModelPreferencesStore::shared().favoriteIDs().values();
    favourites.sort();
    const QJsonObject seen{
        {"providers", providers},
        {"favourites", QJsonArray::fromStringList(favourites)},
        {"alwaysAllow", AlwaysAllowStore::shared().isEnabled()},
        {"theme", AppearanceSettings::storedText(AppearanceSettings::shared().theme())},
    };
    std::printf("%s\n", QJsonDocument(seen).toJson(QJsonDocument::Compact).constData());
    return 0;
}

/*
 * Finds a service's base URL from the first non-blank of three sources: an environment variable, a
 * stored setting, then a built-in default. One switch supplies the names and the default, so the
 * lookup and settingKey agree on the key.
 */
#include "core/MakerServices.h"

#include "platform/UserDefaults.h"

#include <QtGlobal>

namespace MakerServices {
namespace {

struct Address {
    const char *settingKey;
    const char *environmentVariable;
    const char *defaultBase;
};

Address addressOf(Service service)
{
    switch (service) {
    case Service::Tavo:
        return {"ovri_tavo_base_url", "OVRI_TAVO_BASE_URL", "https://api.ovri.app/v1"};
    case Service::Search:
        return {"ovri_search_base_url", "OVRI_SEARCH_BASE_URL", "https://search.ovri.app"};
    case Service::Update:
        return {"ovri_update_base_url", "OVRI_UPDATE_BASE_URL", "https://updates.ovri.app"};
    }
    // A new Service value needs its own case above, as reaching this point is undefined behaviour.
    Q_UNREACHABLE();
}

} // namespace

QString settingKey(Service service)
{
    return QString::fromLatin1(addressOf(service).settingKey);
}

QUrl baseUrl(Service service)
{
    return baseUrl(service, UserDefaults::shared());
}

QUrl baseUrl(Service service, const UserDefaults &defaults)
{
    const Address address = addressOf(service);
    // Trimming comes first, so a variable of only spaces falls through to the setting.
    if (const QString overridden = qEnvironmentVariable(address.environmentVariable).trimmed(); !overridden.isEmpty())
        return QUrl(overridden);
    if (const QString configured = defaults.value(settingKey(service)).toString().trimmed(); !configured.isEmpty())
        return QUrl(configured);
    return QUrl(QString::fromLatin1(address.defaultBase));
}

} // namespace MakerServices

/*
 * Pairs each service with an environment variable and a built-in address; a variable that holds
 * more than blanks wins over the built-in one.
 */
#include "app/MakerServices.h"

#include <QtGlobal>

namespace MakerServices {
namespace {

struct Address {
    const char *environmentVariable;
    const char *defaultBase;
};

Address addressOf(Service service)
{
    switch (service) {
    case Service::Tavo:
        return {"OVRI_TAVO_BASE_URL", "https://api.ovri.app/v1"};
    case Service::Search:
        return {"OVRI_SEARCH_BASE_URL", "https://search.ovri.app"};
    case Service::Update:
        return {"OVRI_UPDATE_BASE_URL", "https://updates.ovri.app"};
    }
    Q_UNREACHABLE();
}

} // namespace

QUrl baseUrl(Service service)
{
    const Address address = addressOf(service);
    // Trimming makes a variable set to spaces count as unset, so the default address still
    // applies.
    const QString overridden = qEnvironmentVariable(address.environmentVariable).trimmed();
    return QUrl(overridden.isEmpty() ? QString::fromLatin1(address.defaultBase) : overridden);
}

} // namespace MakerServices

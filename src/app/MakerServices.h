#pragma once

#include <QUrl>

// Base addresses of the maker's own services. Each has a default under the one domain we own and can be
// pointed elsewhere (a loopback test server, a local setup) by its environment variable.
namespace MakerServices {

enum class Service {
    Tavo,   // OVRI_TAVO_BASE_URL
    Search, // OVRI_SEARCH_BASE_URL
    Update, // OVRI_UPDATE_BASE_URL
};

// The service's base address, read afresh at each call so a changed environment takes effect.
QUrl baseUrl(Service service);

} // namespace MakerServices

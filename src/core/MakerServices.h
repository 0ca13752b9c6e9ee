#pragma once

#include <QString>
#include <QUrl>

class UserDefaults;

// Base addresses of the maker's own services. Each has a default under the one domain we own; a setting
// points it elsewhere (a local setup), and its environment variable, when set, wins over both (a loopback
// test server).
namespace MakerServices {

enum class Service {
    Tavo,   // setting "ovri_tavo_base_url", OVRI_TAVO_BASE_URL
    Search, // setting "ovri_search_base_url", OVRI_SEARCH_BASE_URL
    Update, // setting "ovri_update_base_url", OVRI_UPDATE_BASE_URL
};

// The settings key that holds the service's base address.
QString settingKey(Service service);

// The service's base address, read afresh at each call so a changed setting or environment takes effect.
QUrl baseUrl(Service service);
QUrl baseUrl(Service service, const UserDefaults &defaults);

} // namespace MakerServices

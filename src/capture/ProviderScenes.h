#pragma once

#include <QString>

// What the provider settings scenes show: Tavo models with favourites, nicknames and a hidden one, and a
// custom connection with 500 model ids, put into the shared stores of the capture's temporary profile.
namespace ProviderScenes {

// The id of the connection seedCustomProvider() stores (the scene QML opens its page).
inline const QString connectionId = QStringLiteral("5C0A1F2E-8B7D-4E3A-9C61-2D4F8E7A1B90");

void seedTavoModels();
// The Tavo models card in one of its states: "list", "loading", "error" or "empty".
void showTavoState(const QString &state);
void seedCustomProvider();

} // namespace ProviderScenes

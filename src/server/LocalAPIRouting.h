#pragma once

#include "core/UserFacingError.h"
#include "providers/CustomProviderConfig.h"

#include <QCoroTask>
#include <QString>

class CustomProviderStore;
class LocalAIManager;
class UserDefaults;

// Where one chat request of the local API server goes: the model id resolved to a custom provider, a local
// runner made ready for it, or the Tavo service, each expressed as a provider connection.
namespace LocalAPIRouting {

struct Resolved {
    CustomProviderConfig config; // its baseURL and format say where and how to send
    QString apiKey;
    QString upstreamModelId;
};

class ResolutionError : public UserFacingError {
public:
    using UserFacingError::UserFacingError;
    static ResolutionError noCustomProviderKey(const QString &providerName);
    static ResolutionError noTavoKey();
};

// The first source that claims the id decides: a custom provider listing it (its key must be stored), a
// local model with that id (its runner is made ready; the runtime's error passes unchanged), else the Tavo
// service (its key must be stored). Hidden models and switched-off providers still resolve.
QCoro::Task<Resolved> resolve(QString modelId, CustomProviderStore &customProviders, LocalAIManager &localModels,
                              UserDefaults &defaults);

} // namespace LocalAPIRouting

#pragma once

#include "core/CancellationToken.h"
#include "providers/CustomProviderConfig.h"
#include "providers/HistoryTurn.h"

#include <QCoroTask>
#include <QString>
#include <exception>

class TypewriterStreamController;

// Relays one conversation of the local API server to its upstream through the provider clients, and says
// what a failure tells the API client.
namespace LocalAPIUpstream {

// Streams the reply into the typewriter through the client of the connection's format (no native tools).
// Throws what the clients throw.
QCoro::Task<void> call(CustomProviderConfig config, QString apiKey, QString modelId, QList<HistoryTurn> history,
                       TypewriterStreamController &typewriter, CancellationToken cancel);

// The text an API client gets for a failed call: the provider's own error texts as they stand; failures
// below HTTP and unreadable answers as fixed texts, which never quote an address.
QString failureText(std::exception_ptr failure);

} // namespace LocalAPIUpstream

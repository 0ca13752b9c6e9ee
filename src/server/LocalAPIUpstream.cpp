/*
 * Passes a conversation to the custom provider client and turns the exception of a failed call
 * into text.
 */
#include "server/LocalAPIUpstream.h"

#include "core/APIClientError.h"
#include "providers/CustomProviderAPIService.h"
#include "providers/NetworkError.h"
#include "providers/ProviderRequests.h"

namespace LocalAPIUpstream {

// All but the typewriter is held by value in the coroutine's frame; the caller must keep the
// typewriter alive until the task ends.
QCoro::Task<void> call(CustomProviderConfig config, QString apiKey, QString modelId, QList<HistoryTurn> history,
                       TypewriterStreamController &typewriter, CancellationToken cancel)
{
    ProviderRequests::baseURL(config.baseURL);
    QCoro::Task<void> streaming =
        CustomProviderAPIService::stream(config, apiKey, modelId, history, typewriter, std::nullopt, cancel);
    co_await streaming;
}

// The pointer must hold an exception, since rethrowing a null one is undefined. Rethrowing lets
// the catch clauses sort it by type.
QString failureText(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const APIClientError &error) {
        return error.text();
    } catch (const NetworkError &error) {
        switch (error.kind()) {
        case NetworkError::Kind::TimedOut:
            return QStringLiteral("The provider took too long to answer.");
        case NetworkError::Kind::Cancelled:
            return QStringLiteral("The request was cancelled.");
        case NetworkError::Kind::BadServerResponse:
            return QStringLiteral("The provider's answer could not be read.");
        // Leaves the switch for the general text below it.
        case NetworkError::Kind::Transport:
            break;
        }
        return QStringLiteral("The connection to the provider failed.");
    } catch (...) {
        return QStringLiteral("The provider's answer could not be read.");
    }
}

} // namespace LocalAPIUpstream

/*
 * Starts a streamed answer from a custom provider by choosing the client that speaks its
 * configured request format. The base address is resolved once, ahead of the choice, and
 * nativeTools reaches the OpenAI-compatible client alone.
 */
#include "providers/CustomProviderAPIService.h"
#include "providers/CustomProviderConfig.h"
#include "providers/ProviderRequests.h"

namespace CustomProviderAPIService {

// The by-value arguments live in the coroutine's frame across its co_await; typewriter is a
// reference, so the caller must keep it alive until the task ends.
QCoro::Task<void> stream(CustomProviderConfig config, QString apiKey, QString modelId, QList<HistoryTurn> history,
                         TypewriterStreamController &typewriter, std::optional<NativeToolConfig> nativeTools,
                         CancellationToken cancel)
{
    const QUrl base = ProviderRequests::baseURL(config.baseURL);
    switch (config.format) {
    case APIRequestFormat::openAICompatible:
        co_await streamOpenAICompatible(base, apiKey, modelId, history, typewriter, nativeTools, cancel);
        co_return;
    case APIRequestFormat::anthropicMessages:
        co_await streamAnthropicMessages(base, apiKey, modelId, history, typewriter, cancel);
        co_return;
    case APIRequestFormat::googleGemini:
        co_await streamGoogleGemini(base, apiKey, modelId, history, typewriter, cancel);
        co_return;
    }
}

} // namespace CustomProviderAPIService

/*
 * Maps one parsed event of a text-only stream to its text, the reply's end, or neither.
 */
#include "providers/TextStreamEvents.h"

namespace ProviderRequests {

TextEvent anthropicTextEvent(const InPlaceJsonValue &event)
{
    const InPlaceJsonValue type = event[QLatin1StringView("type")];
    if (type == QLatin1StringView("message_stop"))
        return {std::nullopt, true};
    // A delta without a "text" string yields no text and does not end the reply.
    if (type == QLatin1StringView("content_block_delta"))
        return {event[QLatin1StringView("delta")][QLatin1StringView("text")].string()};
    return {};
}

TextEvent geminiTextEvent(const InPlaceJsonValue &event)
{
    const InPlaceJsonValue parts =
        event[QLatin1StringView("candidates")].at(0)[QLatin1StringView("content")][QLatin1StringView("parts")];
    // endsReply stays false for every event of this format.
    return {parts.at(0)[QLatin1StringView("text")].string()};
}

} // namespace ProviderRequests

#pragma once
// The events of the streams that carry text only, one reader per request format.

#include "providers/StreamEventJson.h"

namespace ProviderRequests {

// The text of a "content_block_delta" event; "message_stop" ends the reply. Reasoning is not shown.
TextEvent anthropicTextEvent(const InPlaceJsonValue &event);

// The text of the first part of the first candidate; the other parts and candidates are not shown.
TextEvent geminiTextEvent(const InPlaceJsonValue &event);

} // namespace ProviderRequests

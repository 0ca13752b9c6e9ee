#pragma once
// Reading the JSON events of a provider's streamed answer, one line at a time.

#include "core/InPlaceJson.h"

#include <QByteArrayView>
#include <QLatin1StringView>
#include <QString>
#include <memory>
#include <optional>

namespace ProviderRequests {

// The JSON after "data: " on an event line, read where it lies in the line (which must outlive it);
// nothing for other lines and for payloads that are not a JSON object.
std::unique_ptr<InPlaceJson> eventObject(QByteArrayView line);

// The "delta" object of the first choice of an OpenAI-style stream event; nothing when "choices" is not a
// non-empty list of objects or that choice has no "delta" object.
std::optional<InPlaceJsonValue> firstChoiceDelta(const InPlaceJsonValue &event);

// The member `key` of `object` when it is a text; nothing otherwise.
std::optional<QString> textMember(const InPlaceJsonValue &object, QLatin1StringView key);

// The reasoning of an OpenAI-style delta or message: its "reasoning_content" when that is a text, else its
// "reasoning" when that is a text.
std::optional<QString> reasoningText(const InPlaceJsonValue &deltaOrMessage);

// An event that reports a failure inside the stream ({"error": {...}}) ends the reply with that error,
// after the text that came before it.
void throwIfErrorEvent(const InPlaceJsonValue &event);

// What one event of a stream that carries text only holds: a piece of the reply, or its end.
struct TextEvent {
    std::optional<QString> text;
    bool endsReply = false; // nothing after this event is read
};

} // namespace ProviderRequests

/*
 * Turns one line of a streamed answer into a JSON event and picks the delta, a text member or a
 * reported error out of it, giving nothing where the shape does not fit.
 */
#include "providers/StreamEventJson.h"

#include "core/APIClientError.h"
#include "providers/CustomProviderAPIService.h"

#include <QJsonDocument>

namespace ProviderRequests {

std::optional<QString> textMember(const InPlaceJsonValue &object, QLatin1StringView key)
{
    return object[key].string();
}

std::optional<QString> reasoningText(const InPlaceJsonValue &deltaOrMessage)
{
    // An empty "reasoning_content" is still a text, so it wins and "reasoning" is not looked at.
    if (auto reasoning = textMember(deltaOrMessage, QLatin1StringView("reasoning_content")))
        return reasoning;
    return textMember(deltaOrMessage, QLatin1StringView("reasoning"));
}

std::unique_ptr<InPlaceJson> eventObject(QByteArrayView line)
{
    constexpr QByteArrayView prefix("data: ");
    // The space belongs to the prefix. A line such as "data: [DONE]" passes here but is dropped
    // below, as its payload is no object.
    if (!line.startsWith(prefix))
        return nullptr;
    auto event = std::make_unique<InPlaceJson>(line.sliced(prefix.size()), InPlaceJson::InvalidUtf8::Replace);
    if (!event->root().isObject())
        return nullptr;
    return event;
}

std::optional<InPlaceJsonValue> firstChoiceDelta(const InPlaceJsonValue &event)
{
    const InPlaceJsonValue choices = event[QLatin1StringView("choices")];
    if (!choices.isArray() || choices.isEmptyArray() || !choices.everyElementIsObject())
        return std::nullopt;
    const InPlaceJsonValue delta = choices.at(0)[QLatin1StringView("delta")];
    return delta.isObject() ? std::optional(delta) : std::nullopt;
}

void throwIfErrorEvent(const InPlaceJsonValue &event)
{
    // An "error" that is null or a plain text does not throw.
    if (event[QLatin1StringView("error")].isObject())
        throw APIClientError::unexpectedResponse(
            CustomProviderAPIService::readErrorBody(QJsonDocument(event.toObject()).toJson(QJsonDocument::Compact)));
}

} // namespace ProviderRequests

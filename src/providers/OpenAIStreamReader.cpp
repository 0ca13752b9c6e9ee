/*
 * Sends the text of an event out at once through handleLine(), while tool calls are only
 * collected, so finish() must be called once after the last line to write them.
 */
#include "providers/OpenAIStreamReader.h"

#include "providers/StreamEventJson.h"

OpenAIStreamReader::OpenAIStreamReader(Output output, std::optional<NativeToolConfig> nativeTools)
    : m_output(std::move(output)), m_nativeTools(std::move(nativeTools))
{
}

bool OpenAIStreamReader::handleLine(QByteArrayView line)
{
    if (line == QByteArrayView("data: [DONE]"))
        return false;
    const auto event = ProviderRequests::eventObject(line);
    if (!event)
        return true;
    const InPlaceJsonValue root = event->root();
    ProviderRequests::throwIfErrorEvent(root);

    const std::optional<InPlaceJsonValue> choiceDelta = ProviderRequests::firstChoiceDelta(root);
    if (!choiceDelta)
        return true;
    const InPlaceJsonValue &delta = *choiceDelta;

    if (delta[QLatin1StringView("tool_calls")].isArray())
        m_toolCalls.ingest(delta.toObject());
    // One event can carry both reasoning and content; the bridge joins them into one piece with
    // the tags in place.
    if (const auto text = m_reasoning.text(ProviderRequests::reasoningText(delta),
                                           ProviderRequests::textMember(delta, QLatin1StringView("content")))) {
        m_output(*text, true);
        m_shownText = true;
    }
    return true;
}

bool OpenAIStreamReader::finish()
{
    // Closed before the tool blocks, which would otherwise land inside the reasoning section.
    if (m_reasoning.isOpen())
        m_output(QStringLiteral("</think>"), false);
    // Calls collected when no tools were offered are not written.
    if (m_nativeTools) {
        if (const auto blocks = m_toolCalls.fencedBlocks(m_nativeTools->nameMap)) {
            m_output(*blocks, false);
            return true;
        }
    }
    return m_shownText;
}

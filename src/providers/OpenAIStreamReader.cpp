#include "providers/OpenAIStreamReader.h"

#include "providers/ProviderRequests.h"
#include "providers/TypewriterStreamController.h"

OpenAIStreamReader::OpenAIStreamReader(TypewriterStreamController &typewriter, std::optional<NativeToolConfig> nativeTools)
    : m_typewriter(typewriter), m_nativeTools(std::move(nativeTools))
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
    if (const auto text = m_reasoning.text(ProviderRequests::reasoningText(delta),
                                           ProviderRequests::textMember(delta, QLatin1StringView("content")))) {
        ProviderRequests::show(m_typewriter, *text);
        m_shownText = true;
    }
    return true;
}

bool OpenAIStreamReader::finish()
{
    if (m_reasoning.isOpen())
        m_typewriter.append(QStringLiteral("</think>"));
    if (m_nativeTools) {
        if (const auto blocks = m_toolCalls.fencedBlocks(m_nativeTools->nameMap)) {
            m_typewriter.append(*blocks);
            return true;
        }
    }
    return m_shownText;
}

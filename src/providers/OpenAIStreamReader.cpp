#include "providers/OpenAIStreamReader.h"

#include "providers/ProviderRequests.h"
#include "providers/TypewriterStreamController.h"


namespace {
std::optional<QString> textMember(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isString() ? std::optional(value.toString()) : std::nullopt;
}
} // namespace

OpenAIStreamReader::OpenAIStreamReader(TypewriterStreamController &typewriter, std::optional<NativeToolConfig> nativeTools)
    : m_typewriter(typewriter), m_nativeTools(std::move(nativeTools))
{
}

bool OpenAIStreamReader::handleLine(const QString &line)
{
    if (line.startsWith(QLatin1String("data: ")) && QStringView(line).mid(6) == QLatin1String("[DONE]"))
        return false;
    const auto event = ProviderRequests::eventObject(line);
    if (!event)
        return true;
    ProviderRequests::throwIfErrorEvent(*event);

    const std::optional<QJsonObject> choiceDelta = ProviderRequests::firstChoiceDelta(*event);
    if (!choiceDelta)
        return true;
    const QJsonObject &delta = *choiceDelta;

    m_toolCalls.ingest(delta);
    std::optional<QString> reasoning = textMember(delta, "reasoning_content");
    if (!reasoning)
        reasoning = textMember(delta, "reasoning");
    if (const auto text = m_reasoning.text(reasoning, textMember(delta, "content"))) {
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

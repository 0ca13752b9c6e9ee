/*
 * Joins reasoning and content of each chunk into one text, remembering between calls whether the
 * reasoning section is open.
 */
#include "providers/ReasoningDeltaBridge.h"

std::optional<QString> ReasoningDeltaBridge::text(const std::optional<QString> &reasoning, const std::optional<QString> &content)
{
    QString result;
    if (reasoning && !reasoning->isEmpty()) {
        if (!m_isOpen) {
            result += QStringLiteral("<think>");
            m_isOpen = true;
        }
        result += *reasoning;
    }
    if (content && !content->isEmpty()) {
        // Content after reasoning closes the section first; further content chunks find it closed
        // and add no second tag.
        if (m_isOpen) {
            result += QStringLiteral("</think>");
            m_isOpen = false;
        }
        result += *content;
    }
    if (result.isEmpty())
        return std::nullopt;
    return result;
}

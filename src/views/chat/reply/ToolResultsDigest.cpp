/*
 * Keeps the summary lines of one text ready for QML, while title and icon are worked out from that
 * text on each read.
 */
#include "views/chat/reply/ToolResultsDigest.h"

#include "views/chat/reply/ToolResultsSummary.h"

void ToolResultsDigest::setContent(const QString &content)
{
    if (m_content == content)
        return;
    m_content = content;
    // Set before the signal, because its listeners read the new lines.
    m_items = ToolResultsSummary::summaryItems(content);
    emit contentChanged();
}

QString ToolResultsDigest::title() const
{
    return ToolResultsSummary::title(m_content);
}

QString ToolResultsDigest::icon() const
{
    return ToolResultsSummary::icon(m_content);
}

#pragma once

#include "agent/WorkspaceParser.h"

#include <QString>
#include <algorithm>

// WorkspaceParser::mightContainFiles() for the text of a reply while it streams: the text only grows, so
// each call reads just what was added since the last one (and the few characters before it, where a
// marker may have been cut in two). The cost of a call does not depend on the length of the reply.
class GrowingReplyFileHint {
public:
    bool mightContainFiles(const QString &text)
    {
        if (text.size() < m_scanned) // not a continuation: start over
            *this = GrowingReplyFileHint();
        const QStringView added = QStringView(text).mid(std::max<qsizetype>(0, m_scanned - markerOverlap));
        m_scanned = text.size();
        m_fence = m_fence || added.contains(u"```");
        // With a fence in front, the parser's test tells whether the added text holds a file or tool marker.
        m_marker = m_marker || WorkspaceParser::mightContainFiles(QStringLiteral("```") + added.toString());
        return m_fence && m_marker;
    }

private:
    static constexpr qsizetype markerOverlap = 8; // one less than the longest marker, "filename="
    qsizetype m_scanned = 0;
    bool m_fence = false;
    bool m_marker = false;
};

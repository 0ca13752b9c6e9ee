#include "agent/GrowingReplyEvents.h"

bool GrowingReplyEvents::read(const QString &text)
{
    const bool continues = text.size() >= m_text.size() && QStringView(text).first(m_text.size()) == m_text;
    if (!continues)
        *this = GrowingReplyEvents();
    readAppended(text);
    return continues;
}

bool GrowingReplyEvents::readAppended(const QString &text)
{
    const bool continues = text.size() >= m_text.size();
    if (!continues)
        *this = GrowingReplyEvents();
    m_text.append(QStringView(text).sliced(m_text.size()));
    m_restStart = m_reader.readCompleteLines(m_text, m_restStart);
    m_mightContainFiles = m_hint.mightContainFiles(m_text);
    return continues;
}

QList<WorkspaceParser::Event> GrowingReplyEvents::openEvents() const
{
    return m_reader.continuation().finish(QStringView(m_text).sliced(m_restStart)).events;
}

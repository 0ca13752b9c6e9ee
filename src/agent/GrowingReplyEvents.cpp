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

QList<WorkspaceParser::Event> GrowingReplyEvents::openEvents()
{
    if (m_reader.blocksOpened() != m_bodiesBlock) {
        m_bodies = {};
        m_bodiesBlock = m_reader.blocksOpened();
    }
    // The buffer holds the open block's body as an earlier step left it, and the reader holds the body of
    // its complete lines: both are prefixes of the body now, as the text only grows, so the shorter is a
    // prefix of the longer.
    QString &body = m_bodies[m_nextBody];
    m_nextBody = 1 - m_nextBody;
    const QString &readBody = m_reader.body();
    if (body.size() <= readBody.size())
        body.append(QStringView(readBody).sliced(body.size()));
    else
        body.truncate(readBody.size());

    QList<WorkspaceParser::Event> events =
        m_reader.continuation(std::move(body)).finish(QStringView(m_text).sliced(m_restStart)).events;
    body.clear();
    // A file still being written is the last event; keep its text for the next step but one.
    if (!events.isEmpty()) {
        if (const auto *write = std::get_if<WorkspaceParser::WriteEvent>(&events.last()); write && !write->file.isComplete)
            body = write->file.content;
    }
    return events;
}

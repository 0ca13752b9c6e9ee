#pragma once

#include "agent/AgentToolContext.h"
#include "agent/AgentToolRun.h"
#include "core/CancellationToken.h"

#include <QCoroTask>
#include <QString>
#include <optional>

// Carries out the tool blocks of one finished reply, in reply order, and writes the tool-results text
// that answers them. Lives on the main thread; the chat view model owns one and calls it from its agent
// loop after every reply that completed with text.
class AgentToolExecutor {
public:
    explicit AgentToolExecutor(AgentToolContext &context) : m_context(context) {}

    // Nothing when the reply holds no tool block to answer. A cancellation is looked at before each block:
    // the sections written until then are still answered.
    QCoro::Task<std::optional<AgentToolRun>> executeAgentTools(QString replyText, CancellationToken cancellation);

    // The first line of every tool-results text, and the blank line after it.
    static QString resultsHeader();
    // Answers a reply whose tagged blocks could not be read, showing the model the form to re-emit.
    static QString parseErrorText();

private:
    AgentToolContext &m_context;
};

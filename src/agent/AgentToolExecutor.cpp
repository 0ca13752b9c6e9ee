/*
 * Turns one reply into the text that answers its tool blocks. The reply is parsed into events;
 * when these are nothing but writes, the outcome is a parse error or no answer, and no session is
 * made. Otherwise one session, started from the files of the earlier messages, is handed through
 * the events in reply order and collects their sections. The sections are then joined, cut to a
 * common limit and put under the header.
 */
#include "agent/AgentToolExecutor.h"
#include "agent/AgentFileTools.h"
#include "agent/AgentToolBranches.h"
#include "agent/ToolArguments.h"
#include "core/ChatMessage.h"

QString AgentToolExecutor::resultsHeader()
{
    return QStringLiteral("[Tool results — automated, not written by the user]\n\n");
}

QString AgentToolExecutor::parseErrorText()
{
    return resultsHeader()
           + QStringLiteral("### tool call\nERROR: a tool block in your reply couldn't be parsed, so nothing was executed. "
                     "Re-emit it exactly as:\n```ovri:mcp server=\"<server id>\" tool=\"<tool name>\"\n"
                     "{\"arg\": \"value\"}\n```\nwith the closing ``` fence on its own line.");
}

namespace {

// The most characters the results of one reply's tool blocks hand to the model together; every block is
// bounded on its own, but a reply may hold any number of blocks.
constexpr qsizetype roundResultsLimit = 100'000;

// Also true for an empty list, so a reply that gave no events takes the same path as one that only
// writes files.
bool onlyWrites(const QList<WorkspaceParser::Event> &events)
{
    return std::all_of(events.begin(), events.end(),
                       [](const auto &event) { return std::holds_alternative<WorkspaceParser::WriteEvent>(event); });
}

// A tagged block that yielded nothing deserves the parse-error answer. Tagged writes that were read are
// not such blocks: their files reach the workspace, and an error would only make the model write them again.
bool needsParseError(const QString &replyText, const WorkspaceParser::ParsedText &parsed)
{
    const bool mentionsTag = replyText.contains(u"```ovri:") || replyText.contains(u"```tavo:");
    // With two tagged blocks of which one gave no event, this is false and the error is due; with
    // two that both gave events it is true. A tag in the text with no tagged block counted also
    // leaves it false.
    const bool everyTaggedBlockRead = parsed.taggedBlocks > 0 && parsed.taggedBlocksWithoutEvent == 0;
    return mentionsTag && !everyTaggedBlockRead;
}

// Takes references across suspension: the session and the event must live until the step ends.
// They do, since executeAgentTools keeps both and awaits each call before the next. An event of a
// kind not listed here adds nothing.
QCoro::Task<> handle(AgentToolSession &session, const WorkspaceParser::Event &event)
{
    using namespace WorkspaceParser;
    if (const auto *write = std::get_if<WriteEvent>(&event))
        AgentFileTools::write(session, *write);
    else if (const auto *edit = std::get_if<EditEvent>(&event))
        AgentFileTools::edit(session, *edit);
    else if (const auto *read = std::get_if<ReadEvent>(&event))
        AgentFileTools::read(session, *read);
    else if (std::holds_alternative<ListEvent>(event))
        AgentFileTools::list(session);
    else if (const auto *run = std::get_if<RunEvent>(&event))
        co_await AgentToolBranches::run(session, *run);
    else if (const auto *call = std::get_if<MCPCallEvent>(&event))
        co_await AgentToolBranches::mcpCall(session, *call);
    else if (const auto *search = std::get_if<WebSearchEvent>(&event))
        co_await AgentToolBranches::webSearch(session, *search);
    else if (const auto *computer = std::get_if<ComputerCallEvent>(&event))
        co_await AgentToolBranches::computerCall(session, *computer);
}

} // namespace

QCoro::Task<std::optional<AgentToolRun>> AgentToolExecutor::executeAgentTools(QString replyText,
                                                                              CancellationToken cancellation)
{
    const WorkspaceParser::ParsedText parsed = WorkspaceParser::parse(replyText, true);
    if (onlyWrites(parsed.events)) {
        if (needsParseError(replyText, parsed))
            co_return AgentToolRun{parseErrorText(), std::nullopt};
        co_return std::nullopt;
    }

    // The file set starts without the reply's own files; handle() adds these as it reaches their
    // blocks, so a read placed before a write still sees the older text.
    AgentToolSession session{m_context, WorkspaceParser::fileSet(m_context.messagesBeforeReply()), {}, {},
                             cancellation};
    for (const WorkspaceParser::Event &event : parsed.events) {
        // Stops further blocks from starting; a step already under way learns of the stop through
        // the token in the session.
        if (cancellation.isCancelled())
            break;
        co_await handle(session, event);
    }
    // Reached with no sections when the stop came before any block that answers, for example after
    // writes alone.
    if (session.sections.isEmpty())
        co_return std::nullopt;
    // The header is added after the cut, so it does not count towards the limit and is never
    // shortened.
    const QString results = ToolArguments::cutForModel(session.sections.join(QStringLiteral("\n\n")), roundResultsLimit);
    co_return AgentToolRun{resultsHeader() + results, session.errorSignature};
}

// The web-search step: searches the web for the block's query while the user's web-search switch is on and
// shows the model the numbered results. Searches need no confirmation.
#include "agent/AgentToolBranches.h"
#include "agent/AgentToolServices.h"
#include "agent/ToolArguments.h"
#include "core/UserFacingError.h"
#include "chat/WebSearchService.h"
#include "chat/WebSearchStore.h"

// Each way out appends exactly one section for the model; the console gets a line only once a
// search was tried. `session` is a reference used again after the co_await, so it must outlive the
// suspended coroutine.
QCoro::Task<> AgentToolBranches::webSearch(AgentToolSession &session, WorkspaceParser::WebSearchEvent event)
{
    AgentToolContext &context = session.context;
    if (!context.services().webSearch.isEnabled()) {
        session.sections.append(QStringLiteral(
            "### web search\nERROR: Web search is turned off (Settings → Privacy) — nothing was searched."));
        co_return;
    }
    const std::optional<QJsonObject> body = ToolArguments::parseJSONObject(event.argumentsJSON);
    // A body that did not parse and an object without the key both end up here as a value that is
    // not a string, so one check below answers both.
    const QJsonValue queryValue = body ? body->value("query") : QJsonValue();
    const QString query = queryValue.toString().trimmed();
    // Both tests count: {"query": 5} is no string, and {"query": "  "} is one but trims to
    // nothing.
    if (!queryValue.isString() || query.isEmpty()) {
        session.sections.append(QStringLiteral(
            "### web search\nERROR: missing a non-empty \"query\" string — nothing was searched. The block body must be "
            "JSON like {\"query\": \"...\"}"));
        co_return;
    }

    const QString heading = "### web search: " + query;
    const ActivityLine activity(context, "Searching the web for \"" + query + "\"…");
    // Set only when the search returns, so a search that finds nothing still counts as a success
    // with an empty list, while one that throws leaves this unset and its text in `failure`.
    std::optional<QList<WebSearchResult>> results;
    QString failure;
    try {
        // Named before it is awaited: GCC 12 mishandles temporaries inside a co_await expression.
        QCoro::Task<QList<WebSearchResult>> search = WebSearchService::search(query, session.cancellation);
        results = co_await std::move(search);
    } catch (const UserFacingError &error) {
        failure = error.text();
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    }
    if (!results) {
        session.sections.append(heading + "\nERROR: " + failure);
        context.appendConsoleError("✗ search failed: " + query + " — " + failure + "\n");
        co_return;
    }
    session.sections.append(heading + "\n" +
                            ToolArguments::cutForModel(WebSearchService::formattedResultsForModel(*results)));
    context.appendConsoleStatus("✓ searched: " + query + "\n");
}

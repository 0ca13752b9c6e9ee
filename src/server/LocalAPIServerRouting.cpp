/*
 * Takes one parsed HTTP request to its answer. A fixed chain of checks runs first, and each one
 * that stops a request writes a response and ends the coroutine; only then do method and path
 * choose a handler. The model listing merges three sources, filters them by the user's preferences
 * and writes a single JSON response.
 */
#include "server/LocalAPIServer.h"

#include "local/LocalAIManager.h"
#include "providers/CustomProviderStore.h"
#include "providers/ModelPreferencesStore.h"
#include "providers/ModelProviderKey.h"
#include "providers/TavoAPIService.h"
#include "server/LocalAPIConnection.h"
#include "server/LocalAPIRequestChecks.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSet>

// Both parameters are taken by value, so they live in the coroutine's frame while a handler is
// suspended.
QCoro::Task<void> LocalAPIServer::route(ParsedHTTPRequest request, Connection connection)
{
    // The query is cut off, so "/v1/models?limit=5" is matched and logged as "/v1/models".
    const QString path = request.path.section(u'?', 0, 0);
    logRequest(request.method + u' ' + path);

    if (!LocalAPIRequestChecks::isLoopbackHost(request.header(QStringLiteral("host")))) {
        connection->writeErrorResponse(QStringLiteral("421 Misdirected Request"),
                                       QStringLiteral("This server answers only requests addressed to 127.0.0.1 or localhost."));
        co_return;
    }
    // Read once for each request, so all the checks below judge by the same key; nothing means
    // that no key is demanded.
    const std::optional<QString> requiredKey = m_services.requiredKey();
    // Browsers may call the server across origins only while it demands its key.
    connection->setCrossOriginHeaders(requiredKey.has_value());
    // Comes before the OPTIONS answer, so a preflight is refused as well. Clients that send no
    // Origin, as command-line tools usually do, pass.
    if (request.hasHeader(QStringLiteral("origin")) && !requiredKey) {
        connection->writeErrorResponse(
            QStringLiteral("403 Forbidden"),
            QStringLiteral("Requests from web pages are refused while the server doesn't require its API key."));
        co_return;
    }
    // Must stay ahead of the key check: browsers send a preflight without the Authorization
    // header, and a 401 here would block the real request.
    if (request.method == u"OPTIONS") {
        connection->writeResponse(QStringLiteral("204 No Content"), QStringLiteral("text/plain"), {});
        co_return;
    }
    if (requiredKey && !LocalAPIRequestChecks::presentsKey(request.header(QStringLiteral("authorization")), *requiredKey)) {
        connection->writeErrorResponse(QStringLiteral("401 Unauthorized"),
                                       QStringLiteral("Missing or incorrect Authorization header."));
        co_return;
    }
    // Browsers don't send application/json across origins without a preflight, whereas they do
    // send text/plain or form bodies that way.
    if (request.method == u"POST" &&
        !LocalAPIRequestChecks::isJSONContentType(request.header(QStringLiteral("content-type")))) {
        connection->writeErrorResponse(QStringLiteral("415 Unsupported Media Type"),
                                       QStringLiteral("Request body must be sent with Content-Type: application/json."));
        co_return;
    }
    if (request.method == u"GET" && path == u"/v1/models") {
        QCoro::Task<void> listing = handleModelsList(connection);
        co_await listing;
        co_return;
    }
    if (request.method == u"POST" && path == u"/v1/chat/completions") {
        // The request is moved away here, which is harmless to the 404 text below because this
        // branch returns.
        QCoro::Task<void> completion = handleChatCompletions(std::move(request), connection);
        co_await completion;
        co_return;
    }
    // A known path with the wrong method ends here too: GET /v1/chat/completions gets 404.
    connection->writeErrorResponse(
        QStringLiteral("404 Not Found"),
        QStringLiteral("No such endpoint: %1 %2. Ovri's local server serves GET /v1/models and POST /v1/chat/completions.")
            .arg(request.method, path));
}

QCoro::Task<void> LocalAPIServer::handleModelsList(Connection connection)
{
    QList<APIModel> candidates;
    // The server and the stores it reads may be gone by the time the Tavo service answers.
    const QPointer<LocalAPIServer> alive(this);
    try {
        const TavoAPIService tavo;
        QCoro::Task<QList<APIModel>> fetching = tavo.fetchModels();
        const QList<APIModel> tavoModels = co_await fetching;
        for (const APIModel &model : tavoModels) {
            // A model without a type counts as text, and case is ignored: "Text" passes, "image"
            // doesn't.
            if (model.type.value_or(QStringLiteral("text")).toLower() == u"text")
                candidates << model;
        }
    } catch (...) {
        // The list goes on without the Tavo service's models.
    }
    // Has to come before the first use of m_services after the wait; when the server is gone, no
    // response is written.
    if (!alive)
        co_return;
    // The order settles duplicates: the loop below keeps the first model with an id, so Tavo's
    // entry wins over a custom or local one.
    candidates << m_services.customProviders.syntheticModels() << m_services.localModels.syntheticModels();

    const QSet<QString> hidden = m_services.preferences.hiddenModelIDs();
    const QSet<QString> disabledProviders = m_services.preferences.disabledProviderIDs();
    QSet<QString> listed;
    QJsonArray data;
    for (const APIModel &model : std::as_const(candidates)) {
        if (listed.contains(model.id) || hidden.contains(model.id))
            continue;
        // Local models skip the provider switch. Any other id without a custom provider's
        // configuration is judged as Tavo's.
        if (!m_services.localModels.owns(model.id)) {
            const std::optional<CustomProviderConfig> owner = m_services.customProviders.config(model.id);
            const ModelProviderKey provider = owner ? ModelProviderKey::custom(owner->id) : ModelProviderKey::tavo();
            if (disabledProviders.contains(provider.storedID()))
                continue;
        }
        listed.insert(model.id);
        data.append(QJsonObject{{QStringLiteral("id"), model.id},
                                {QStringLiteral("object"), QStringLiteral("model")},
                                {QStringLiteral("created"), 0},
                                {QStringLiteral("owned_by"), QStringLiteral("ovri")}});
    }
    // With no model left, data is an empty array and the answer is still 200.
    const QJsonObject list{{QStringLiteral("object"), QStringLiteral("list")}, {QStringLiteral("data"), data}};
    connection->writeResponse(QStringLiteral("200 OK"), QStringLiteral("application/json"),
                              QJsonDocument(list).toJson(QJsonDocument::Compact));
}

/*
 * Runs MCP operations as JSON-RPC messages over HTTP. Each public operation sets up one allowance
 * of bytes and time and passes it to send(), which builds the request, awaits the reply and
 * unwraps its result. connect() has to get through its initialize exchange first, because
 * listTools() and callTool() throw notConnected() until m_didInitialize is set. That flag, the
 * session id and the message counter live on the object, so what one exchange sets shapes the
 * headers and id of the next.
 */
#include "mcp/MCPHttpClient.h"

#include "core/DeadlineStop.h"
#include "mcp/MCPError.h"
#include "mcp/MCPReplies.h"
#include "mcp/MCPReplyReading.h"
#include "providers/HttpStream.h"
#include "providers/NetworkError.h"

#include <QCoroFuture>
#include <QJsonDocument>
#include <QSet>
#include <QtConcurrentRun>

MCPHttpClient::MCPHttpClient(QUrl endpoint, QString token, QString authScheme,
                             QList<QPair<QString, QString>> extraHeaders, MCPLimits limits)
    : m_endpoint(std::move(endpoint)), m_token(std::move(token)), m_authScheme(std::move(authScheme)),
      m_extraHeaders(std::move(extraHeaders)), m_limits(limits)
{
}

QCoro::Task<void> MCPHttpClient::connect(CancellationToken cancellation)
{
    // Both handshake messages draw on this one allowance, so the time initialize takes is no
    // longer there for the notification.
    MCPReadAllowance allowance{m_limits.maxReplyBytes, QDeadlineTimer(m_limits.connectTime),
                               MCPError::replyTooLarge(m_limits.maxReplyBytes),
                               MCPError::connectTookTooLong(m_limits.connectTime)};
    const QJsonObject params{{"protocolVersion", protocolVersion},
                             {"capabilities", QJsonObject()},
                             {"clientInfo", QJsonObject{{"name", "Ovri"}, {"version", "2026.1.8"}}}};
    // Tasks are named before they are awaited: GCC 12 mishandles temporaries inside a co_await expression.
    QCoro::Task<QJsonObject> initialize = send(QStringLiteral("initialize"), params, true, allowance, cancellation);
    co_await std::move(initialize);
    // Set between the two messages on purpose: send() adds the protocol version header by this
    // flag, so the first initialize goes without it and the notification already carries it.
    m_didInitialize = true;
    QCoro::Task<QJsonObject> initialized = send(QStringLiteral("notifications/initialized"), std::nullopt, false, allowance,
                                                   cancellation);
    co_await std::move(initialized);
}

QCoro::Task<QList<MCPTool>> MCPHttpClient::listTools(CancellationToken cancellation)
{
    if (!m_didInitialize)
        throw MCPError::notConnected();
    // One allowance for every page: a service cannot make up for a page's bound with more pages.
    MCPReadAllowance allowance{m_limits.maxToolListBytes, QDeadlineTimer(m_limits.connectTime),
                               MCPError::toolListTooLarge(m_limits.maxToolListBytes),
                               MCPError::connectTookTooLong(m_limits.connectTime)};
    QList<MCPTool> tools;
    std::optional<QString> cursor;
    QSet<QString> cursorsSeen;
    for (int page = 0; page < maxToolPages; ++page) {
        QJsonObject params;
        // The first page is asked for with an empty params object; a cursor is sent from the
        // second page on.
        if (cursor)
            params.insert("cursor", *cursor);
        QCoro::Task<QJsonObject> listing = send(QStringLiteral("tools/list"), params, true, allowance, cancellation);
        const QJsonObject result = co_await std::move(listing);
        tools << MCPReplies::toolsOfPage(result);
        const QJsonValue nextCursor = result.value("nextCursor");
        // The page's tools are already appended when this check ends the loop, so a last page is
        // not lost. If the service hands out the cursors a, b, a, three pages are read and the
        // repeated a stops the loop, well before maxToolPages would.
        if (!nextCursor.isString() || cursorsSeen.contains(nextCursor.toString()))
            break;
        cursor = nextCursor.toString();
        cursorsSeen.insert(*cursor);
    }
    co_return tools;
}

QCoro::Task<MCPToolResult> MCPHttpClient::callTool(QString name, QJsonObject arguments, CancellationToken cancellation)
{
    if (!m_didInitialize)
        throw MCPError::notConnected();
    QJsonObject params;
    params.insert(QStringLiteral("name"), name);
    params.insert(QStringLiteral("arguments"), arguments);
    MCPReadAllowance allowance{m_limits.maxReplyBytes, QDeadlineTimer(m_limits.callTime),
                               MCPError::replyTooLarge(m_limits.maxReplyBytes), MCPError::callTookTooLong(m_limits.callTime)};
    QCoro::Task<QJsonObject> call = send(QStringLiteral("tools/call"), params, true, allowance, std::move(cancellation));
    const QJsonObject result = co_await std::move(call);
    // A result may be a hundred megabytes of text: made into its blocks off the window's thread.
    QFuture<MCPToolResult> reading = QtConcurrent::run([result] { return MCPReplies::toolResultOf(result); });
    // The worker's lambda holds its own copy of the result, so it does not depend on this
    // coroutine's frame while the coroutine is suspended here.
    co_return co_await reading;
}

QCoro::Task<QJsonObject> MCPHttpClient::send(QString method, std::optional<QJsonObject> params, bool expectsReply,
                                             MCPReadAllowance &allowance, CancellationToken cancellation)
{
    HttpRequest request{keyedRequest(m_endpoint, timeoutSeconds), "POST", {}};
    request.request.setRawHeader("Accept", "application/json, text/event-stream");
    request.request.setRawHeader("Content-Type", "application/json");
    request.request.setRawHeader("Authorization", (m_authScheme + ' ' + m_token).toUtf8());
    // setRawHeader replaces a header of the same name. An extra header can therefore override the
    // three set above, while the version and session headers below override an extra one.
    for (const auto &[name, value] : m_extraHeaders)
        request.request.setRawHeader(name.toUtf8(), value.toUtf8());
    if (m_didInitialize)
        request.request.setRawHeader("MCP-Protocol-Version", protocolVersion);
    if (m_sessionId)
        request.request.setRawHeader("Mcp-Session-Id", *m_sessionId);

    QJsonObject message{{"jsonrpc", "2.0"}, {"method", method}};
    if (params)
        message.insert("params", *params);
    // The id is copied into a local because m_nextId moves on before the reply is matched against
    // it. Notifications carry no id and leave the counter alone: if initialize goes out as 1, the
    // notification has none and the next request is 2.
    const qint64 id = m_nextId;
    if (expectsReply) {
        message.insert("id", id);
        ++m_nextId;
    }
    request.body = QJsonDocument(message).toJson(QJsonDocument::Compact);

    // Stands outside the try block so that the handler can still ask it whether the deadline ran
    // out.
    const DeadlineStop stop(cancellation, allowance.deadline);
    QJsonObject payload;
    try {
        QCoro::Task<std::unique_ptr<HttpStream>> opening = HttpStream::open(std::move(request), stop.token());
        const std::unique_ptr<HttpStream> reply = co_await std::move(opening);
        // Read before the status check, so an error reply can set the session id too. A reply
        // without the header keeps the id from an earlier one.
        const QByteArray sessionId = reply->header("Mcp-Session-Id");
        if (!sessionId.isEmpty())
            m_sessionId = sessionId;
        if (reply->status() < 200 || reply->status() > 299)
            throw MCPError::httpError(reply->status());
        // A notification is done once its status is accepted; its body is not read.
        if (!expectsReply)
            co_return QJsonObject();
        QCoro::Task<QJsonObject> reading = MCPReplyReading::readPayload(*reply, id, allowance);
        payload = co_await std::move(reading);
    } catch (const NetworkError &error) {
        // A stop by the caller and a stop by the deadline both arrive here as a cancellation. Only
        // an expired deadline becomes the allowance's own error; the caller's cancellation is
        // rethrown unchanged.
        if (error.isCancellation() && stop.expired())
            throw allowance.whenTooSlow;
        throw;
    }
    co_return MCPReplies::resultOf(payload);
}

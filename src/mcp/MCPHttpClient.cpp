#include "mcp/MCPHttpClient.h"

#include "mcp/MCPError.h"
#include "mcp/MCPEventStreamReader.h"
#include "mcp/MCPReplies.h"
#include "providers/HttpStream.h"

#include <QJsonDocument>
#include <QSet>

namespace {

QCoro::Task<QJsonObject> readReplyPayload(HttpStream &reply, qint64 requestId)
{
    if (!reply.header("Content-Type").contains("text/event-stream")) {
        QCoro::Task<QByteArray> reading = reply.readAll();
        const QByteArray body = co_await std::move(reading);
        co_return MCPReplies::payloadFromJson(body);
    }
    MCPEventStreamReader reader(requestId);
    QCoro::Task<void> reading = reply.readLines([&reader](QByteArrayView line) { return reader.handleLine(line); });
    co_await std::move(reading);
    const std::optional<QJsonObject> payload = reader.finish();
    if (!payload)
        throw MCPError::malformedResponse();
    co_return *payload;
}

} // namespace

MCPHttpClient::MCPHttpClient(QUrl endpoint, QString token, QString authScheme,
                             QList<QPair<QString, QString>> extraHeaders)
    : m_endpoint(std::move(endpoint)), m_token(std::move(token)), m_authScheme(std::move(authScheme)),
      m_extraHeaders(std::move(extraHeaders))
{
}

QCoro::Task<void> MCPHttpClient::connect()
{
    const QJsonObject params{{"protocolVersion", protocolVersion},
                             {"capabilities", QJsonObject()},
                             {"clientInfo", QJsonObject{{"name", "Ovri"}, {"version", "2026.1.8"}}}};
    // Tasks are named before they are awaited: GCC 12 mishandles temporaries inside a co_await expression.
    QCoro::Task<QJsonObject> initialize = send(QStringLiteral("initialize"), params, true);
    co_await std::move(initialize);
    m_didInitialize = true;
    QCoro::Task<QJsonObject> initialized = send(QStringLiteral("notifications/initialized"), std::nullopt, false);
    co_await std::move(initialized);
}

QCoro::Task<QList<MCPTool>> MCPHttpClient::listTools()
{
    if (!m_didInitialize)
        throw MCPError::notConnected();
    QList<MCPTool> tools;
    std::optional<QString> cursor;
    QSet<QString> cursorsSeen;
    for (int page = 0; page < maxToolPages; ++page) {
        QJsonObject params;
        if (cursor)
            params.insert("cursor", *cursor);
        QCoro::Task<QJsonObject> listing = send(QStringLiteral("tools/list"), params, true);
        const QJsonObject result = co_await std::move(listing);
        tools << MCPReplies::toolsOfPage(result);
        const QJsonValue nextCursor = result.value("nextCursor");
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
    QCoro::Task<QJsonObject> call = send(QStringLiteral("tools/call"), params, true, std::move(cancellation));
    const QJsonObject result = co_await std::move(call);
    co_return MCPReplies::toolResultOf(result);
}

QCoro::Task<QJsonObject> MCPHttpClient::send(QString method, std::optional<QJsonObject> params, bool expectsReply,
                                             CancellationToken cancellation)
{
    HttpRequest request{keyedRequest(m_endpoint, timeoutSeconds), "POST", {}};
    request.request.setRawHeader("Accept", "application/json, text/event-stream");
    request.request.setRawHeader("Content-Type", "application/json");
    request.request.setRawHeader("Authorization", (m_authScheme + ' ' + m_token).toUtf8());
    for (const auto &[name, value] : m_extraHeaders)
        request.request.setRawHeader(name.toUtf8(), value.toUtf8());
    if (m_didInitialize)
        request.request.setRawHeader("MCP-Protocol-Version", protocolVersion);
    if (m_sessionId)
        request.request.setRawHeader("Mcp-Session-Id", *m_sessionId);

    QJsonObject message{{"jsonrpc", "2.0"}, {"method", method}};
    if (params)
        message.insert("params", *params);
    const qint64 id = m_nextId;
    if (expectsReply) {
        message.insert("id", id);
        ++m_nextId;
    }
    request.body = QJsonDocument(message).toJson(QJsonDocument::Compact);

    QCoro::Task<std::unique_ptr<HttpStream>> opening = HttpStream::open(std::move(request), std::move(cancellation));
    const std::unique_ptr<HttpStream> reply = co_await std::move(opening);
    const QByteArray sessionId = reply->header("Mcp-Session-Id");
    if (!sessionId.isEmpty())
        m_sessionId = sessionId;
    if (reply->status() < 200 || reply->status() > 299)
        throw MCPError::httpError(reply->status());
    if (!expectsReply)
        co_return QJsonObject();
    QCoro::Task<QJsonObject> reading = readReplyPayload(*reply, id);
    const QJsonObject payload = co_await std::move(reading);
    co_return MCPReplies::resultOf(payload);
}

#pragma once

#include "mcp/MCPClient.h"
#include "mcp/MCPLimits.h"
#include "mcp/MCPTool.h"

#include <QList>
#include <QPair>
#include <QUrl>
#include <optional>

// The MCP client over Streamable HTTP: every JSON-RPC message is a POST to the service's one endpoint, and
// a reply comes back as one JSON document or as an event stream that is read as it arrives.
struct MCPReadAllowance;

class MCPHttpClient : public MCPClient {
public:
    static constexpr auto protocolVersion = "2025-06-18";
    static constexpr int timeoutSeconds = 30;
    // A service that keeps handing out further pages, or a cursor it already gave, is not followed further.
    static constexpr int maxToolPages = 100;

    MCPHttpClient(QUrl endpoint, QString token, QString authScheme, QList<QPair<QString, QString>> extraHeaders,
                  MCPLimits limits = {});

    // The handshake: "initialize", then the "notifications/initialized" notification. Throws MCPError, or
    // the transport's NetworkError, as every operation here does; a stop through `cancellation` ends any of
    // them at once with NetworkError::cancelled(). Each operation is held to its limits (MCPLimits).
    QCoro::Task<void> connect(CancellationToken cancellation = {});
    // The service's whole tool list, across all its pages.
    QCoro::Task<QList<MCPTool>> listTools(CancellationToken cancellation = {});
    QCoro::Task<MCPToolResult> callTool(QString name, QJsonObject arguments, CancellationToken cancellation) override;

private:
    // Posts one message; for a request (`expectsReply`) returns the reply's "result", else an empty object.
    // Its reply and its time are taken off `allowance`.
    QCoro::Task<QJsonObject> send(QString method, std::optional<QJsonObject> params, bool expectsReply,
                                  MCPReadAllowance &allowance, CancellationToken cancellation);

    QUrl m_endpoint;
    QString m_token;
    QString m_authScheme;
    QList<QPair<QString, QString>> m_extraHeaders;
    qint64 m_nextId = 1;
    std::optional<QByteArray> m_sessionId;
    bool m_didInitialize = false;
    MCPLimits m_limits;
};

#pragma once

#include "mcp/MCPClient.h"
#include "mcp/MCPTool.h"

#include <QList>
#include <QPair>
#include <QUrl>
#include <optional>

// The MCP client over Streamable HTTP: every JSON-RPC message is a POST to the service's one endpoint, and
// a reply comes back as one JSON document or as an event stream that is read as it arrives.
class MCPHttpClient : public MCPClient {
public:
    static constexpr auto protocolVersion = "2025-06-18";
    static constexpr int timeoutSeconds = 30;
    // A service that keeps handing out further pages, or a cursor it already gave, is not followed further.
    static constexpr int maxToolPages = 100;

    MCPHttpClient(QUrl endpoint, QString token, QString authScheme, QList<QPair<QString, QString>> extraHeaders);

    // The handshake: "initialize", then the "notifications/initialized" notification. Throws MCPError, or
    // the transport's NetworkError, as every operation here does.
    QCoro::Task<void> connect();
    // The service's whole tool list, across all its pages.
    QCoro::Task<QList<MCPTool>> listTools();
    QCoro::Task<MCPToolResult> callTool(QString name, QJsonObject arguments, CancellationToken cancellation) override;

private:
    // Posts one message; for a request (`expectsReply`) returns the reply's "result", else an empty object.
    QCoro::Task<QJsonObject> send(QString method, std::optional<QJsonObject> params, bool expectsReply,
                                  CancellationToken cancellation = {});

    QUrl m_endpoint;
    QString m_token;
    QString m_authScheme;
    QList<QPair<QString, QString>> m_extraHeaders;
    qint64 m_nextId = 1;
    std::optional<QByteArray> m_sessionId;
    bool m_didInitialize = false;
};

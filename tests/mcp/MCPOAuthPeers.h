#pragma once
// The sign-in peers of tests/peers/mcp-oauth-servers.mjs: the SDK's authorization router with registration
// (server 0), the same without registration (server 1) and oauth2-mock-server (server 2).

#include "MCPPeerServers.h"
#include "mcp/MCPOAuth.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>

inline constexpr int sdkServer = 0;
inline constexpr int manualServer = 1;
inline constexpr int mockServer = 2;

// Talks to a peer's /control addresses: what the next sign-ins see, and what happened so far.
class MCPOAuthPeerControl {
public:
    explicit MCPOAuthPeerControl(const MCPPeerServers &peers) : m_peers(peers) {}

    QJsonObject post(const QString &path, const QJsonObject &body = {}, int server = sdkServer)
    {
        QNetworkRequest request(m_peers.url(path, server));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        return finish(m_network.post(request, QJsonDocument(body).toJson()));
    }

    QJsonObject counts(int server = sdkServer) { return finish(m_network.get(QNetworkRequest(m_peers.url("/control/counts", server)))); }

private:
    static QJsonObject finish(QNetworkReply *reply)
    {
        QSignalSpy finished(reply, &QNetworkReply::finished);
        if (!reply->isFinished())
            finished.wait(20000);
        reply->deleteLater();
        return QJsonDocument::fromJson(reply->readAll()).object();
    }

    const MCPPeerServers &m_peers;
    QNetworkAccessManager m_network;
};

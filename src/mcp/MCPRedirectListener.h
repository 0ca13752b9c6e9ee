#pragma once

#include "mcp/MCPOAuth.h"

#include <QByteArray>
#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QTimer>
#include <chrono>
#include <optional>
#include <variant>

class QTcpSocket;

// Receives the browser's redirect at the end of a sign-in, on the loopback interface. Only a GET of
// "/callback" for a loopback host that carries the expected state decides the sign-in; any other request
// (another path, a page of another site guessing, a stale tab of an earlier sign-in) is answered and
// changes nothing. Each connection may send at most maxRequestBytes of request head within
// requestTimeLimit; one that sends nothing decides nothing. Main thread only.
class MCPRedirectListener : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype maxRequestBytes = 8 * 1024;
    static constexpr std::chrono::seconds requestTimeLimit{10};
    // More connections at once make room by dropping the oldest.
    static constexpr int maxOpenConnections = 16;

    // Listens on 127.0.0.1 at `port`; throws UserFacingError when the port cannot be taken.
    MCPRedirectListener(QString expectedState, quint16 port);

    // The authorization code of the deciding redirect; throws MCPOAuth::OAuthError. Ends after `timeout` at
    // the latest, and the port is free once it has ended.
    QCoro::Task<QString> wait(std::chrono::milliseconds timeout);

signals:
    void decided();

private:
    void accept();
    void read(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const QByteArray &status, const QByteArray &contentType, const QByteArray &body);
    void examine(QTcpSocket *socket, const QByteArray &head);
    void decide(std::variant<QString, MCPOAuth::OAuthError> outcome);

    QString m_expectedState;
    QTcpServer m_server;
    QTimer m_timeout;
    QHash<QTcpSocket *, QByteArray> m_reading; // open connections, in no order, with what they sent so far
    QList<QTcpSocket *> m_order;               // the same connections, oldest first
    std::optional<std::variant<QString, MCPOAuth::OAuthError>> m_outcome;
    bool m_sawOtherState = false;
};

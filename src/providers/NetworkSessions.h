#pragma once

#include <QByteArray>

class QNetworkReply;
class QNetworkRequest;

// The process-wide network sessions that HTTP requests go through. A session opens at most six connections
// to one host and queues every further request to it until one of them is free; a request that would have
// to queue goes through another session instead, so many requests to one host at once run side by side.
// With up to six requests to a host at a time everything goes through the first session, as it always did.
// Main thread only.
namespace NetworkSessions {

// Connections one session opens to a host, and the most sessions there will be.
constexpr int connectionsPerSession = 6;
constexpr int maxSessions = 32;

// Sends the request through the first session with a connection to spare for its host: a new session while
// there are fewer than maxSessions, else the least busy one.
QNetworkReply *send(const QNetworkRequest &request, const QByteArray &method, const QByteArray &body);

} // namespace NetworkSessions

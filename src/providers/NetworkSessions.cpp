#include "providers/NetworkSessions.h"

#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <algorithm>
#include <memory>
#include <vector>

namespace NetworkSessions {
namespace {

struct Session {
    QNetworkAccessManager manager;
    QHash<QString, int> requestsByHost; // requests sent and not yet ended, by scheme, host and port
};

// Created on first use and never destroyed, like the sessions themselves.
std::vector<std::unique_ptr<Session>> &sessions()
{
    static auto *all = new std::vector<std::unique_ptr<Session>>;
    return *all;
}

QString hostKey(const QUrl &url)
{
    const bool secure = url.scheme().compare(u"https", Qt::CaseInsensitive) == 0;
    return url.scheme().toLower() + QStringLiteral("://") + url.host() + u':' + QString::number(url.port(secure ? 443 : 80));
}

Session &sessionFor(const QString &host)
{
    std::vector<std::unique_ptr<Session>> &all = sessions();
    const auto spare = std::find_if(all.begin(), all.end(), [&host](const std::unique_ptr<Session> &session) {
        return session->requestsByHost.value(host) < connectionsPerSession;
    });
    if (spare != all.end())
        return **spare;
    if (all.size() < maxSessions)
        return *all.emplace_back(std::make_unique<Session>());
    return **std::min_element(all.begin(), all.end(), [&host](const auto &a, const auto &b) {
        return a->requestsByHost.value(host) < b->requestsByHost.value(host);
    });
}

} // namespace

QNetworkReply *send(const QNetworkRequest &request, const QByteArray &method, const QByteArray &body)
{
    const QString host = hostKey(request.url());
    Session &session = sessionFor(host);
    // A GET goes the access manager's own way: sent with a custom verb it reads the body from the socket as
    // fast as the server sends it, past the reply's read buffer limit, so a large download would pile up in
    // memory while it waits to be read.
    QNetworkReply *reply = method == "GET" && body.isEmpty() ? session.manager.get(request)
                                                             : session.manager.sendCustomRequest(request, method, body);
    ++session.requestsByHost[host];
    // The request holds its connection until it has finished, or until it is dropped unfinished.
    auto ended = std::make_shared<bool>(false);
    const auto release = [&session, host, ended] {
        if (std::exchange(*ended, true))
            return;
        if (--session.requestsByHost[host] == 0)
            session.requestsByHost.remove(host);
    };
    QObject::connect(reply, &QNetworkReply::finished, &session.manager, release);
    QObject::connect(reply, &QObject::destroyed, &session.manager, release);
    return reply;
}

} // namespace NetworkSessions

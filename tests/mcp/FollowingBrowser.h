#pragma once
// The "browser" of the sign-in tests: opens the sign-in address with an HTTP client that follows the
// authorization server's redirects back to the application's loopback listener, as a browser whose user
// approves would.

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrl>
#include <functional>

class FollowingBrowser {
public:
    // What the store opens sign-in addresses with.
    std::function<void(const QUrl &)> opener()
    {
        return [this](const QUrl &address) {
            m_opened << address;
            QNetworkRequest request(address);
            request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
            QNetworkReply *reply = m_network.get(request);
            QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply] {
                m_lastPage = reply->readAll();
                reply->deleteLater();
            });
        };
    }

    const QList<QUrl> &opened() const { return m_opened; }
    // The body of the last page the browser ended on (the listener's page after a sign-in).
    const QByteArray &lastPage() const { return m_lastPage; }

private:
    QNetworkAccessManager m_network;
    QList<QUrl> m_opened;
    QByteArray m_lastPage;
};

#pragma once

#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QUrl>
#include <chrono>

class QTcpSocket;

// Serves one folder's files to the live preview over HTTP on the loopback interface, and nothing else: the
// address of every file starts with a secret path piece made for that folder, requests must name a
// loopback host (a page of another site cannot reach it through a name it controls), only GET and HEAD of
// regular files below the folder are answered, reached without following any link. A request that is too
// large or too slow is dropped. Main thread only.
class PreviewServer : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype maxRequestBytes = 16 * 1024;
    static constexpr qint64 maxFileBytes = 64 * 1024 * 1024;
    static constexpr std::chrono::milliseconds idleLimit{10000};

    explicit PreviewServer(QObject *parent = nullptr);

    // Serves `folder` from now on, in place of the folder served before; another folder than before gets a
    // new secret path piece. Returns the address of `relativePath` inside it, or an empty address when the
    // server cannot listen.
    QUrl serve(const QString &folder, const QString &relativePath);

    // Whether `url` names something inside the folder this server serves.
    bool isServed(const QUrl &url) const;

private:
    void accept();
    void answer(QTcpSocket *socket);
    QByteArray response(const QByteArray &request) const;
    bool listen();

    QTcpServer m_server;
    QString m_folder;
    QString m_secret;
};

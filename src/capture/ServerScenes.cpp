/*
 * Prepares the local server's settings page for its pictures and gives it real traffic to show. A
 * free port goes into the shared settings store first; the running shot then enables the server
 * and sends three requests, each to the port read back from that store.
 */
#include "ServerScenes.h"

#include "server/LocalAPIServer.h"
#include "server/LocalAPIServerStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

// Sends one request to the running server as another program would, and waits for its answer.
void request(const QByteArray &method, const QByteArray &path)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, quint16(LocalAPIServerStore::shared().port()));
    socket.write(method + ' ' + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    QElapsedTimer timer;
    timer.start();
    // The wait pumps events instead of blocking, so the socket and the rest of this thread keep
    // working. It ends when the connection closes or fails, or after five seconds, and reports no
    // error.
    while (socket.state() != QAbstractSocket::UnconnectedState && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace

namespace ServerScenes {

int freeLoopbackPort()
{
    QTcpServer probe;
    // Port 0 lets the system pick; the probe closes on return, so the number is free but not
    // reserved.
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

void chooseFreePort()
{
    LocalAPIServerStore::shared().setPort(freeLoopbackPort());
}

QList<CaptureScene::Shot> localServerShots()
{
    return {{"off", [] { LocalAPIServerStore::shared().setEnabled(false); }},
            {"running", [] {
                 LocalAPIServerStore::shared().setEnabled(true);
                 for (const auto &[method, path] : {std::pair<QByteArray, QByteArray>{"GET", "/v1/models"},
                                                    {"OPTIONS", "/v1/chat/completions"},
                                                    {"GET", "/v1/models?limit=5"}})
                     request(method, path);
             }}};
}

} // namespace ServerScenes

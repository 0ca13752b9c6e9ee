#pragma once

#include "support/ScriptedHttpServer.h"

#include <QObject>
#include <QThread>
#include <QUrl>
#include <functional>

// A ScriptedHttpServer living on a thread of its own, so that serving costs the client's thread nothing
// and a client that blocks that thread (or runs in another process) is still answered.
class ScriptedServerThread {
public:
    // `script` sets the answers up; it runs on the server's thread before the constructor returns.
    explicit ScriptedServerThread(const std::function<void(ScriptedHttpServer &)> &script)
    {
        m_thread.start();
        m_context.moveToThread(&m_thread);
        QMetaObject::invokeMethod(&m_context, [this, &script] {
            m_server = new ScriptedHttpServer;
            script(*m_server);
            m_base = m_server->url();
        }, Qt::BlockingQueuedConnection);
    }
    ~ScriptedServerThread()
    {
        QMetaObject::invokeMethod(&m_context, [this] { delete m_server; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    ScriptedServerThread(const ScriptedServerThread &) = delete;
    ScriptedServerThread &operator=(const ScriptedServerThread &) = delete;

    // http://127.0.0.1:<port> followed by `path`.
    QUrl url(const QString &path = QString()) const { return QUrl(m_base.toString() + path); }

private:
    QThread m_thread;
    QObject m_context;
    ScriptedHttpServer *m_server = nullptr;
    QUrl m_base;
};

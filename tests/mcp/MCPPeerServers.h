#pragma once
// The MCP services of tests/peers/mcp-servers.mjs, run by node for the life of one test executable.

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <QUrl>
#include <memory>

// In a test function (a skip in a helper would not end the test).
#define SKIP_WITHOUT_MCP_PEERS(peers)                                                                    \
    do {                                                                                                 \
        if (!(peers).running())                                                                          \
            QSKIP("tests/peers has no node_modules: run scripts/setup");                                 \
    } while (false)

class MCPPeerServers {
public:
    // Starts the servers and waits until they listen; false when the npm packages are not installed.
    bool start()
    {
        const QFileInfo script(OVRI_MCP_PEERS_SCRIPT);
        if (!QFileInfo::exists(script.dir().filePath("node_modules/@modelcontextprotocol/sdk")))
            return false;
        m_process = std::make_unique<QProcess>();
        m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process->start(OVRI_NODE_PROGRAM, {script.filePath()});
        QByteArray output;
        while (!output.contains('\n')) {
            if (!m_process->waitForReadyRead(60000))
                qFatal("the MCP peer servers did not start");
            output += m_process->readAll();
        }
        m_port = output.trimmed().split(' ').value(1).toInt();
        return running();
    }

    bool running() const { return m_port > 0; }

    ~MCPPeerServers()
    {
        if (!m_process)
            return;
        m_process->closeWriteChannel(); // the script ends when its input closes
        if (!m_process->waitForFinished(10000))
            m_process->kill();
        m_process->waitForFinished();
    }

    QUrl url(const QString &path) const { return QUrl(QString("http://127.0.0.1:%1%2").arg(m_port).arg(path)); }

private:
    std::unique_ptr<QProcess> m_process;
    int m_port = 0;
};

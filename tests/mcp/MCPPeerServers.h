#pragma once
// The MCP services of a node script in tests/peers (mcp-servers.mjs unless told otherwise), run for the life of
// one test object. The script prints one line, its name for what it listens on followed by the ports.

#include "support/PeerRequirement.h"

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
            SKIP_OR_FAIL_WITHOUT_PEER("tests/peers has no node_modules: run scripts/setup");             \
    } while (false)

class MCPPeerServers {
public:
    explicit MCPPeerServers(QString script = OVRI_MCP_PEERS_SCRIPT, QStringList arguments = {})
        : m_script(std::move(script)), m_arguments(std::move(arguments))
    {
    }

    // Starts the servers and waits until they listen; false when the npm packages are not installed.
    bool start()
    {
        const QFileInfo script(m_script);
        if (!QFileInfo::exists(script.dir().filePath("node_modules/@modelcontextprotocol/sdk")))
            return false;
        m_process = std::make_unique<QProcess>();
        m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process->start(OVRI_NODE_PROGRAM, QStringList{script.filePath()} + m_arguments);
        QByteArray output;
        while (!output.contains('\n')) {
            if (!m_process->waitForReadyRead(60000))
                qFatal("the MCP peer servers did not start");
            output += m_process->readAll();
        }
        const QList<QByteArray> words = output.trimmed().split(' ');
        for (qsizetype i = 1; i < words.size(); ++i)
            m_ports << words[i].toInt();
        return running();
    }

    bool running() const { return !m_ports.isEmpty() && m_ports.first() > 0; }

    ~MCPPeerServers()
    {
        if (!m_process)
            return;
        m_process->closeWriteChannel(); // the script ends when its input closes
        if (!m_process->waitForFinished(10000))
            m_process->kill();
        m_process->waitForFinished();
    }

    // An address on the script's first port, or on the one of `server` (0 for the first).
    QUrl url(const QString &path, int server = 0) const
    {
        return QUrl(QString("http://127.0.0.1:%1%2").arg(m_ports.value(server)).arg(path));
    }

private:
    QString m_script;
    QStringList m_arguments;
    std::unique_ptr<QProcess> m_process;
    QList<int> m_ports;
};

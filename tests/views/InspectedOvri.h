#pragma once

#include "views/DesktopSession.h"
#include "views/window/ViewInspector.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalSocket>
#include <QProcess>
#include <QUuid>

// The real `ovri` on the desktop session, started with its view inspector: the test reads what the windows
// show through the inspector's socket (in `folder`, with a secret only this test knows) and acts through
// the display.
class InspectedOvri {
public:
    InspectedOvri(DesktopSession &desktop, const QString &folder) : InspectedOvri(desktop.environment(), folder) {}

    // The program in `environment` (offscreen, say), started through `launcher` when one is given (a
    // command that ends by running the program named as its last argument).
    InspectedOvri(QProcessEnvironment environment, const QString &folder, const QStringList &launcher = {})
        : m_socketPath(folder + "/view-inspector"),
          m_secret(QUuid::createUuid().toByteArray(QUuid::Id128) + QUuid::createUuid().toByteArray(QUuid::Id128))
    {
        environment.insert(ViewInspector::socketVariable, m_socketPath);
        environment.insert(ViewInspector::secretVariable, QString::fromLatin1(m_secret));
        m_program.setProcessEnvironment(environment);
        m_program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        if (launcher.isEmpty())
            m_program.start(OVRI_PROGRAM);
        else
            m_program.start(launcher.first(), launcher.mid(1) << OVRI_PROGRAM);
    }

    ~InspectedOvri()
    {
        m_program.terminate();
        if (!m_program.waitForFinished(30000)) {
            m_program.kill();
            m_program.waitForFinished();
        }
    }

    InspectedOvri(const InspectedOvri &) = delete;
    InspectedOvri &operator=(const InspectedOvri &) = delete;

    bool isRunning() const { return m_program.state() == QProcess::Running; }
    qint64 processId() const { return m_program.processId(); }

    // What the windows show now (viewTreeSnapshot); empty while the program cannot answer yet.
    QJsonArray snapshot() const { return QJsonDocument::fromJson(answerTo(m_secret)).array(); }

    // What the inspector answers a client that sends `line` first.
    QByteArray answerTo(const QByteArray &line) const
    {
        QLocalSocket socket;
        socket.connectToServer(m_socketPath);
        if (!socket.waitForConnected(10000))
            return {};
        socket.write(line + '\n');
        QByteArray answer;
        while (socket.state() == QLocalSocket::ConnectedState && socket.waitForReadyRead(20000))
            answer += socket.readAll();
        return answer + socket.readAll();
    }

private:
    QString m_socketPath;
    QByteArray m_secret;
    QProcess m_program;
};

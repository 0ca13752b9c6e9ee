#pragma once

#include <QByteArray>
#include <QLocalServer>
#include <QObject>

class OvriDesktopApp;
class QLocalSocket;

// Lets a test that started this program read what its windows show (viewTreeSnapshot) while the test acts
// on the display as a user would. Off unless the environment names both a socket path
// (OVRI_VIEW_INSPECTOR_SOCKET) and a secret (OVRI_VIEW_INSPECTOR_SECRET). The socket is open to this user only,
// and a client gets an answer only after sending the secret and a line end; the answer is one JSON document,
// then the connection closes. It only reads: nothing sent to it changes the application.
class ViewInspector : public QObject {
    Q_OBJECT
public:
    static inline const char *socketVariable = "OVRI_VIEW_INSPECTOR_SOCKET";
    static inline const char *secretVariable = "OVRI_VIEW_INSPECTOR_SECRET";

    // Starts the inspector of `app` when the environment asks for one, and takes both variables out of the
    // environment, so programs this one starts never see them.
    static void startIfRequested(OvriDesktopApp &app);

private:
    ViewInspector(OvriDesktopApp &app, QByteArray secret);
    void answer(QLocalSocket *client);

    OvriDesktopApp &m_app;
    const QByteArray m_secret;
    QLocalServer m_server;
};

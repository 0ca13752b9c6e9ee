#pragma once

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

class MCPConnectionStore;
struct MCPServerDefinition;

// The rows of the plugins page: every service of the connection store's catalogue, in catalogue order, with
// its connection as the store has it now. Connecting and disconnecting go to the store; a connection made
// anywhere shows here as soon as the store changes.
class PluginRowsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT

public:
    enum Role {
        ServerIdRole = Qt::UserRole + 1,
        DisplayNameRole,
        SummaryRole,
        LogoNameRole,
        SignsInWithBrowserRole,
        StateRole, // "disconnected", "connecting", "connected", "needsManualClientId" or "failed"
        FailureMessageRole,
        HasNoToolsRole,
        ToolCountLabelRole,
        NoToolsWarningRole,
        ConnectingTextRole,
        SignInTitleRole,
        SignInNoteRole,
        ManualClientIdExplanationRole,
        ManualClientIdLinkTitleRole,
        ManualClientIdSetupURLRole,
        ManualClientIdHintRole,
        TokenPlaceholderRole,
        TokenHintRole,
        TokenCreationURLRole,
        TokenLinkToolTipRole,
    };

    explicit PluginRowsModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Connects the service with the token trimmed; a blank token does nothing. `tokenAccepted` follows
    // when the attempt connected, even after the page has gone (then nobody hears it).
    Q_INVOKABLE void connectWithToken(const QString &serverId, const QString &token);
    // Starts the browser sign-in of an OAuth service.
    Q_INVOKABLE void signIn(const QString &serverId);
    // Starts the browser sign-in with a client id the user typed (trimmed); a blank id does nothing.
    // `clientIdAccepted` follows when the sign-in connected.
    Q_INVOKABLE void signInWithClientId(const QString &serverId, const QString &clientId);
    // Drops the connection at once and forgets its credential.
    Q_INVOKABLE void disconnectService(const QString &serverId);

    // The store the pages built from QML use: the application's unless replaced (tests and pictures put one
    // with services of their own here; it must outlive its use). nullptr brings back the application's.
    static void setSharedStore(MCPConnectionStore *store);

signals:
    void tokenAccepted(const QString &serverId);
    void clientIdAccepted(const QString &serverId);

private:
    const MCPServerDefinition *server(const QString &serverId) const;

    MCPConnectionStore &m_store;
};

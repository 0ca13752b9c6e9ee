/*
 * Presents the connection store's catalogue as a flat list and passes the page's connect and
 * disconnect actions to that store. Rows hold no copies: data() reads definition, state and tools
 * from the store at each call, and a store change makes views read them again. Connecting runs as
 * a coroutine that can outlast the model and reports success by signal only while the model
 * exists. The store is picked at construction, so a replacement has to be set before the model is
 * built.
 */
#include "views/mcp/PluginRowsModel.h"

#include "mcp/MCPConnectionStore.h"
#include "views/mcp/PluginRowTexts.h"

#include <QPointer>

namespace {

// Not owned here; null means the application's store.
MCPConnectionStore *replacedStore = nullptr;

MCPConnectionStore &sharedStore()
{
    return replacedStore ? *replacedStore : MCPConnectionStore::shared();
}

QString stateName(MCPConnectionStore::ConnectionState::Kind kind)
{
    using Kind = MCPConnectionStore::ConnectionState::Kind;
    switch (kind) {
    case Kind::disconnected:
        return QStringLiteral("disconnected");
    case Kind::connecting:
        return QStringLiteral("connecting");
    case Kind::connected:
        return QStringLiteral("connected");
    case Kind::needsManualClientId:
        return QStringLiteral("needsManualClientId");
    case Kind::failed:
        // Failed leaves the switch to share the last return, which also gives every path a value.
        // Without a default label, compilers can warn when a new kind has no case.
        break;
    }
    return QStringLiteral("failed");
}

// An unset link becomes an empty string, so QML gets a string in both cases.
QString urlText(const std::optional<QUrl> &url)
{
    return url ? url->toString() : QString();
}

// The page may be gone when the attempt ends; the store finishes it all the same.
QCoro::Task<void> connectAndReport(QPointer<PluginRowsModel> model, MCPConnectionStore &store,
                                   MCPServerDefinition server, QString token)
{
    // The definition and token are by-value parameters, so they live in the coroutine's frame
    // across the wait, whatever happens to the caller's copies. The store is only a reference and
    // has to outlive the attempt.
    QCoro::Task<void> attempt = store.connect(server, token);
    co_await std::move(attempt);
    // The awaited task carries no result, so the outcome is read from the store's state. The model
    // pointer is tested first because it turns null if the model was destroyed during the wait.
    if (model && store.state(server.id).kind() == MCPConnectionStore::ConnectionState::Kind::connected)
        emit model->tokenAccepted(server.id);
}

QCoro::Task<void> signInAndReport(QPointer<PluginRowsModel> model, MCPConnectionStore &store, MCPServerDefinition server,
                                  std::optional<QString> clientId)
{
    // Noted before the id is moved into the call, since it decides after the wait whether a signal
    // is due.
    const bool typedClientId = clientId.has_value();
    QCoro::Task<void> attempt = store.connectOAuth(server, true, std::move(clientId));
    co_await std::move(attempt);
    // A sign-in without a typed id emits nothing here, even when it connects.
    if (typedClientId && model && store.state(server.id).kind() == MCPConnectionStore::ConnectionState::Kind::connected)
        emit model->clientIdAccepted(server.id);
}

} // namespace

void PluginRowsModel::setSharedStore(MCPConnectionStore *store)
{
    // Models already built keep the store they were bound to; only later ones see the change.
    replacedStore = store;
}

PluginRowsModel::PluginRowsModel(QObject *parent) : QAbstractListModel(parent), m_store(sharedStore())
{
    // With this model as context, the connection ends when the model is destroyed, so the lambda
    // can't run on a dead object.
    connect(&m_store, &MCPConnectionStore::connectionsChanged, this, [this] {
        // An empty catalogue has no first or last index to report. Otherwise the whole range is
        // sent without a role list, which tells views that any role may have changed. Rows are not
        // inserted or removed here.
        if (rowCount() > 0)
            emit dataChanged(index(0), index(rowCount() - 1));
    });
}

int PluginRowsModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a row, and rows of a flat list have no children.
    return parent.isValid() ? 0 : int(m_store.catalogue().size());
}

QVariant PluginRowsModel::data(const QModelIndex &index, int role) const
{
    // Turns away invalid indexes, those of another model, rows out of range and those with a
    // parent, so at() below gets a row that exists.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const MCPServerDefinition &row = m_store.catalogue().at(index.row());
    const MCPConnectionStore::ConnectionState state = m_store.state(row.id);
    const qsizetype toolCount = m_store.tools(row.id).size();
    switch (Role(role)) {
    case ServerIdRole:
        return row.id;
    case DisplayNameRole:
        return row.displayName;
    case SummaryRole:
        return row.summary;
    case LogoNameRole:
        return row.logoAssetName;
    case SignsInWithBrowserRole:
        return row.authMode == MCPAuthMode::oauth;
    case StateRole:
        return stateName(state.kind());
    case FailureMessageRole:
        return state.failureMessage();
    case HasNoToolsRole:
        // No tools counts only while connected: a disconnected service with 0 tools gives false
        // here, though its count label still reads "0 tools available".
        return state.kind() == MCPConnectionStore::ConnectionState::Kind::connected && toolCount == 0;
    case ToolCountLabelRole:
        return PluginRowTexts::toolCountLabel(toolCount);
    case NoToolsWarningRole:
        return PluginRowTexts::noToolsWarning(row);
    case ConnectingTextRole:
        return PluginRowTexts::connectingText(row);
    case SignInTitleRole:
        return PluginRowTexts::signInTitle(row);
    case SignInNoteRole:
        return PluginRowTexts::signInNote(row);
    case ManualClientIdExplanationRole:
        return PluginRowTexts::manualClientIdExplanation(row);
    case ManualClientIdLinkTitleRole:
        return PluginRowTexts::manualClientIdLinkTitle(row);
    case ManualClientIdSetupURLRole:
        return urlText(row.manualClientIdSetupURL);
    case ManualClientIdHintRole:
        return row.manualClientIdHint.value_or(QString());
    case TokenPlaceholderRole:
        return row.tokenFieldPlaceholder;
    case TokenHintRole:
        return row.tokenHint.value_or(QString());
    case TokenCreationURLRole:
        return urlText(row.tokenCreationURL);
    case TokenLinkToolTipRole:
        return PluginRowTexts::tokenLinkToolTip(row);
    }
    // Roles without a case, such as Qt::DisplayRole, give an empty variant.
    return {};
}

QHash<int, QByteArray> PluginRowsModel::roleNames() const
{
    // QML delegates bind to these names, so renaming one breaks its bindings. A new role needs an
    // entry here and a case in data().
    return {{ServerIdRole, "serverId"},
            {DisplayNameRole, "displayName"},
            {SummaryRole, "summary"},
            {LogoNameRole, "logoName"},
            {SignsInWithBrowserRole, "signsInWithBrowser"},
            {StateRole, "connectionState"},
            {FailureMessageRole, "failureMessage"},
            {HasNoToolsRole, "hasNoTools"},
            {ToolCountLabelRole, "toolCountLabel"},
            {NoToolsWarningRole, "noToolsWarning"},
            {ConnectingTextRole, "connectingText"},
            {SignInTitleRole, "signInTitle"},
            {SignInNoteRole, "signInNote"},
            {ManualClientIdExplanationRole, "manualClientIdExplanation"},
            {ManualClientIdLinkTitleRole, "manualClientIdLinkTitle"},
            {ManualClientIdSetupURLRole, "manualClientIdSetupURL"},
            {ManualClientIdHintRole, "manualClientIdHint"},
            {TokenPlaceholderRole, "tokenPlaceholder"},
            {TokenHintRole, "tokenHint"},
            {TokenCreationURLRole, "tokenCreationURL"},
            {TokenLinkToolTipRole, "tokenLinkToolTip"}};
}

// Searches the catalogue in order and gives nullptr for an unknown id, which each caller has to
// test. The pointer is not owned and is meant for immediate use.
const MCPServerDefinition *PluginRowsModel::server(const QString &serverId) const
{
    for (const MCPServerDefinition &row : m_store.catalogue()) {
        if (row.id == serverId)
            return &row;
    }
    return nullptr;
}

void PluginRowsModel::connectWithToken(const QString &serverId, const QString &token)
{
    const MCPServerDefinition *row = server(serverId);
    const QString trimmed = token.trimmed();
    if (!row || trimmed.isEmpty())
        return;
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle. The definition is copied into the call, so the row pointer need not last.
    connectAndReport(this, m_store, *row, trimmed);
}

void PluginRowsModel::signIn(const QString &serverId)
{
    // No client id is passed, so clientIdAccepted won't follow this sign-in.
    if (const MCPServerDefinition *row = server(serverId))
        signInAndReport(this, m_store, *row, std::nullopt);
}

void PluginRowsModel::signInWithClientId(const QString &serverId, const QString &clientId)
{
    const MCPServerDefinition *row = server(serverId);
    const QString trimmed = clientId.trimmed();
    if (!row || trimmed.isEmpty())
        return;
    // The trimmed id arrives as a filled optional, which is what makes the coroutine report
    // clientIdAccepted on success.
    signInAndReport(this, m_store, *row, trimmed);
}

void PluginRowsModel::disconnectService(const QString &serverId)
{
    if (const MCPServerDefinition *row = server(serverId))
        m_store.disconnect(*row);
}

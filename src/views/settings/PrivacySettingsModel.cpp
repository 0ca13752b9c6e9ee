/*
 * Runs chat export and import as coroutines on the chat view model and turns their outcome into
 * one message for QML. The invokable methods start a coroutine and return without awaiting it;
 * when it resumes, it sets the message if this object still exists. The two switches are handed to
 * QML as they are, and deletion goes straight to the view model.
 */
#include "PrivacySettingsModel.h"

#include "MakerDetails.h"
#include "app/AlwaysAllowStore.h"
#include "app/ChatViewModel.h"
#include "chat/WebSearchStore.h"
#include "core/MakerServices.h"
#include "platform/LinkOpener.h"

#include <QPointer>
#include <QStandardPaths>

namespace {

const QString searchServiceName = QStringLiteral("Ovri Search");

// An error replaces the count sentence, but refusals are appended either way. With 2 chats added
// and 5 refused, the text is "Imported 2 chats.", three refusal lines, then "…and 2 more chats
// that could not be imported."
QString importMessage(const ChatsFile::ImportResult &result)
{
    QString message = result.error ? *result.error
                      : result.added <= 0
                          ? QStringLiteral("Nothing new to import — those chats are already here.")
                          : QStringLiteral("Imported %1 chat%2.").arg(result.added).arg(result.added == 1 ? "" : "s");
    // A few refusals are named; past those they are counted, so the line under the heading stays short
    // whatever the file holds.
    constexpr qsizetype namedRefusals = 3;
    // first() must not be asked for more entries than the list has, hence the qMin.
    for (const QString &refusal : result.refused.first(qMin(namedRefusals, result.refused.size())))
        message += QLatin1Char('\n') + refusal;
    if (const qsizetype more = result.refused.size() - namedRefusals; more > 0)
        message += QStringLiteral("\n…and %1 more chat%2 that could not be imported.").arg(more).arg(more == 1 ? "" : "s");
    return message;
}

} // namespace

PrivacySettingsModel::PrivacySettingsModel(QObject *parent)
    : PrivacySettingsModel(ChatViewModel::shared(), AlwaysAllowStore::shared(), WebSearchStore::shared(), parent)
{
}

PrivacySettingsModel::PrivacySettingsModel(ChatViewModel &chat, PersistedSwitch &alwaysAllow,
                                           PersistedSwitch &webSearch, QObject *parent)
    : QObject(parent), m_chat(chat), m_alwaysAllow(alwaysAllow), m_webSearch(webSearch)
{
}

QObject *PrivacySettingsModel::alwaysAllow() const
{
    // QML gets the switch itself and works on it directly, without passing through this model.
    return &m_alwaysAllow;
}

QObject *PrivacySettingsModel::webSearch() const
{
    return &m_webSearch;
}

QString PrivacySettingsModel::webSearchDetail()
{
    return QStringLiteral("When a reply searches the web, that query goes to %1 (%2) — a free, independent search "
                          "API, not Tavo and not any account. Off switch below.")
        .arg(searchServiceName, MakerServices::baseUrl(MakerServices::Service::Search).host());
}

QString PrivacySettingsModel::websiteHost()
{
    return MakerDetails::websiteHost;
}

QUrl PrivacySettingsModel::suggestedExportFile()
{
    return QUrl::fromLocalFile(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QLatin1Char('/')
                               + exportFileName);
}

QVariant PrivacySettingsModel::resultMessage() const
{
    return m_resultMessage ? QVariant(*m_resultMessage) : QVariant();
}

void PrivacySettingsModel::setResultMessage(const std::optional<QString> &message)
{
    // Repeating the same outcome emits nothing.
    if (message == m_resultMessage)
        return;
    m_resultMessage = message;
    emit resultMessageChanged();
}

void PrivacySettingsModel::exportTo(const QUrl &file)
{
    // A URL that is not a local file becomes an empty path, which is still passed on.
    exportChats(file.toLocalFile()); // runs to its end on its own
}

void PrivacySettingsModel::importFrom(const QUrl &file)
{
    importChats(file.toLocalFile()); // runs to its end on its own
}

// The path is taken by value because the coroutine outlives the caller's string; a reference could
// dangle after suspension.
QCoro::Task<void> PrivacySettingsModel::exportChats(QString path)
{
    // This object may be destroyed during the wait. The guard then turns null, and no member may
    // be touched after co_await without checking it.
    const QPointer<PrivacySettingsModel> self(this);
    const std::optional<QString> failure = co_await m_chat.exportAllConversations(path);
    // Only a failure is reported; after a successful export the previous message stays.
    if (self && failure)
        setResultMessage(QStringLiteral("Couldn't export the chats: ") + *failure);
}

QCoro::Task<void> PrivacySettingsModel::importChats(QString path)
{
    const QPointer<PrivacySettingsModel> self(this);
    const ChatsFile::ImportResult result = co_await m_chat.importConversations(path);
    // Unlike an export, an import reports success as well.
    if (self)
        setResultMessage(importMessage(result));
}

void PrivacySettingsModel::deleteEverything()
{
    m_chat.deleteAllData();
}

void PrivacySettingsModel::openWebsite() const
{
    LinkOpener::open(MakerDetails::website);
}

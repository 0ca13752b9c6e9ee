#pragma once

#include "app/ChatViewModel.h"
#include "core/InPlaceJson.h"
#include "platform/DefaultsKeyFiles.h"
#include "support/TaskRunner.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <memory>

inline const QString conversationsKey = QStringLiteral("tavo_conversations");
inline const QString projectsKey = QStringLiteral("tavo_projects");

// A chat view model on private settings and data folders, with a restart that reopens both as a new
// launch of the application would.
class ChatStoreFixture {
public:
    ChatStoreFixture() { open(); }

    ChatViewModel &vm() { return *m_viewModel; }
    UserDefaults &defaults() { return *m_defaults; }
    QString dataFolder() const { return m_env.dataHome() + QStringLiteral("/Ovri"); }

    // `waitForChats` false leaves the stored chats loading, as the window sees them right after start-up.
    void restart(bool waitForChats = true)
    {
        m_viewModel.reset(); // finishes its background writes
        m_defaults.reset();  // writes what is pending
        open(waitForChats);
    }

    // Stores a raw value as an earlier run of the application left it.
    void seed(const QString &key, const QByteArray &json)
    {
        m_viewModel.reset();
        m_defaults->setData(key, json);
        m_defaults.reset();
        open();
    }

    // The stored value of `key`; the chats as one JSON array in storage order, whichever form holds them.
    QByteArray stored(const QString &key)
    {
        m_viewModel->waitForPendingWrites();
        return key == conversationsKey ? conversationsOnDisk() : m_defaults->data(key);
    }

    // The chats on disk as one JSON array, without waiting for anything: the files in the order of their
    // index, or the older single value while there is no index.
    QByteArray conversationsOnDisk() const
    {
        const QString folder = DefaultsKeyFiles::folderForKey(m_defaults->folder(), conversationsKey);
        const auto index = DefaultsKeyFiles::read(folder, "index").contents;
        if (!index)
            return m_defaults->data(conversationsKey);
        QJsonArray conversations;
        for (const QJsonValue &id : QJsonDocument::fromJson(*index).array())
            conversations.append(qtJsonDocument(DefaultsKeyFiles::read(folder, id.toString()).contents.value_or("")).object());
        return QJsonDocument(conversations).toJson(QJsonDocument::Compact);
    }

    QJsonArray storedArray(const QString &key) { return qtJsonDocument(stored(key)).array(); }

    // Imports a file holding `data`, as the import action of the privacy page does.
    ChatsFile::ImportResult import(const QByteArray &data)
    {
        const QString path = m_files.filePath(QStringLiteral("import-%1.json").arg(++m_fileCount));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
            qFatal("could not write the file to import");
        file.close();
        return TaskRunner::run(m_viewModel->importConversations(path));
    }

private:
    void open(bool waitForChats = true)
    {
        m_defaults = m_env.openDefaults();
        m_viewModel = std::make_unique<ChatViewModel>(*m_defaults, dataFolder());
        if (waitForChats)
            m_viewModel->waitForConversationsLoaded();
    }

    TestEnvironment m_env;
    QTemporaryDir m_files;
    int m_fileCount = 0;
    std::unique_ptr<UserDefaults> m_defaults;
    std::unique_ptr<ChatViewModel> m_viewModel;
};

inline ChatMessage userMessage(const QString &text)
{
    return ChatMessage{.content = text, .isUser = true};
}

inline ChatMessage replyMessage(const QString &text)
{
    return ChatMessage{.content = text, .isUser = false, .modelId = QStringLiteral("model-a")};
}

// What the send pipeline does when the user sends `text`: the message goes into the open chat, which is saved.
inline void send(ChatViewModel &vm, const QString &text)
{
    vm.appendMessage(userMessage(text));
    vm.saveMessages();
}


inline const Conversation *find(const QList<Conversation> &list, const QUuid &id)
{
    for (const Conversation &c : list) {
        if (c.id == id)
            return &c;
    }
    return nullptr;
}

inline QList<QUuid> idsOf(const QList<Conversation> &list)
{
    QList<QUuid> ids;
    for (const Conversation &c : list)
        ids << c.id;
    return ids;
}

// A conversation as a stored list holds it: one user message, created and updated at `updatedAt`.
inline Conversation storedChat(const QString &title, const char *updatedAt, std::optional<QUuid> projectId = std::nullopt)
{
    const QDateTime date = QDateTime::fromString(QString::fromLatin1(updatedAt), Qt::ISODate);
    return Conversation{QUuid::createUuid(), title, {userMessage(title)}, date, date, false, projectId};
}

// The chats as listed before their messages are read.
inline QList<Conversation> summariesOf(const QList<Conversation> &chats)
{
    QList<Conversation> summaries;
    for (const Conversation &chat : chats)
        summaries << summaryOf(chat);
    return summaries;
}

inline QByteArray storeForm(const QList<Conversation> &list)
{
    return JsonFields::encodeList(list, DateForm::SecondsSince2001, QJsonDocument::Compact);
}

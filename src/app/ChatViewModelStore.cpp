#include "app/ChatViewModel.h"
#include "app/MessageListModel.h"

#include "agent/ConfirmationGates.h"
#include "core/ConversationListEdit.h"
#include "core/Graphemes.h"
#include "core/RecoveredValues.h"
#include "images/ImageTurnPlaceholder.h"
#include "platform/UserDefaults.h"
#include "providers/TypewriterStreamController.h"

#include <QtConcurrentRun>
#include <algorithm>
#include <utility>

namespace {

const QString newChatTitle = QStringLiteral("New chat");
const QString olderMessagesKey = QStringLiteral("chat_messages");
constexpr qsizetype titleLength = 42; // user-perceived characters

// Every line end (LF, CR LF or a lone CR) becomes one space.
QString trimmedTitle(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral(" "))
        .replace(QLatin1Char('\r'), QLatin1Char(' '))
        .replace(QLatin1Char('\n'), QLatin1Char(' '))
        .trimmed();
}

} // namespace

QString ChatViewModel::deriveTitle(const QList<ChatMessage> &messages)
{
    if (messages.isEmpty())
        return newChatTitle;
    const auto firstUserText = std::find_if(messages.cbegin(), messages.cend(), [](const ChatMessage &m) {
        return m.isUser && !m.content.isEmpty();
    });
    // Without user text the first message that is not an error names the chat: a send that could not start
    // leaves only its error, and the chat is named once the user's message is in it.
    const auto firstNonError = std::find_if(messages.cbegin(), messages.cend(), [](const ChatMessage &m) {
        return !m.isError;
    });
    const auto named = firstUserText != messages.cend() ? firstUserText : firstNonError;
    if (named == messages.cend())
        return newChatTitle;
    const QString title = trimmedTitle(named->content.text());
    if (title.isEmpty())
        return newChatTitle;
    return Graphemes::isLongerThan(title, titleLength) ? Graphemes::prefix(title, titleLength) + QChar(0x2026) : title;
}

namespace {

// Runs on a worker: reads and decodes the stored chats, and the single chat of an older installation when
// no list is stored. Touches nothing the main thread changes before the result is taken.
LoadedConversations readConversations(ConversationFiles &stored, const UserDefaults &defaults)
{
    if (!stored.exists()) {
        // An older installation kept one chat as a bare list of messages. A value that does not decode, or
        // holds no message, is left where it is.
        const QByteArray raw = defaults.data(olderMessagesKey);
        if (!raw.isNull()) {
            try {
                auto messages = JsonFields::decodeList<ChatMessage>(raw, DateForm::SecondsSince2001);
                if (!messages.isEmpty())
                    return {.stored = std::nullopt, .olderChat = std::move(messages)};
            } catch (const DecodeError &) {
            }
        }
    }
    return {.stored = stored.read(), .olderChat = std::nullopt};
}

} // namespace

void ChatViewModel::loadConversations()
{
    // The application starts on a new chat, which the user may use while the stored ones load.
    setMessages({});
    setCurrentConversationId(std::nullopt);
    if (m_isLoadingConversations)
        return;
    setIsLoadingConversations(true);
    // The sidebar lists the chats at once; their messages are read on the worker meanwhile.
    if (m_conversations.isEmpty()) {
        if (std::optional<QList<Conversation>> summary = m_storedConversations.readSummary()) {
            setConversations(*summary);
            setConversationsListed();
        }
    }
    connect(m_conversationLoad, &QFutureWatcherBase::finished, this, &ChatViewModel::finishLoadingConversations,
            Qt::UniqueConnection);
    m_conversationLoad->setFuture(
        QtConcurrent::run([&stored = m_storedConversations, &defaults = m_defaults] {
            return readConversations(stored, defaults);
        }));
}

void ChatViewModel::waitForConversationsLoaded()
{
    m_conversationLoad->waitForFinished();
    finishLoadingConversations();
}

void ChatViewModel::finishLoadingConversations()
{
    if (!m_isLoadingConversations || !m_conversationLoad->isFinished())
        return;
    const LoadedConversations loaded = m_conversationLoad->result();
    QList<Conversation> list;
    if (loaded.olderChat) {
        const QList<ChatMessage> &messages = *loaded.olderChat;
        list = {Conversation{
            .id = QUuid::createUuid(),
            .title = deriveTitle(messages),
            .messages = messages,
            .createdAt = messages.first().timestamp,
            .updatedAt = messages.last().timestamp,
        }};
    } else if (loaded.stored) {
        list = *loaded.stored;
    }
    // No picture of a stored chat is being made: a placeholder there was left by a quit.
    const bool settledImageTurns = ImageTurnPlaceholder::settleInterrupted(list);

    // What changed while loading happens again, in the same order, on the stored list. The messages of the
    // chats made or read meanwhile are current as shown (a send may have grown one that is no longer open);
    // a chat only listed holds none.
    const bool changedWhileLoading = !m_editsWhileLoading.isEmpty();
    for (const ConversationEdit &edit : std::exchange(m_editsWhileLoading, {}))
        edit(list);
    for (const Conversation &shown : std::as_const(m_conversations)) {
        if (const qsizetype index = indexOfConversation(list, shown.id); index >= 0 && shown.messagesLoaded)
            list[index].messages = shown.messages;
    }
    setConversations(list);
    setIsLoadingConversations(false);
    setConversationsListed();

    if (loaded.olderChat)
        finishOlderMessagesConversion();
    else if (changedWhileLoading || settledImageTurns)
        persistConversations();
    tellAboutKeptAsideLists();
    emit conversationsLoaded();
}

void ChatViewModel::setConversationsListed()
{
    if (std::exchange(m_areConversationsListed, true))
        return;
    emit conversationsListed();
}

void ChatViewModel::readMessagesOf(const QUuid &conversationId)
{
    const qsizetype index = indexOfConversation(m_conversations, conversationId);
    if (index < 0 || m_conversations.at(index).messagesLoaded)
        return;
    QList<Conversation> read;
    if (std::optional<Conversation> stored = m_storedConversations.readChat(conversationId); stored && stored->id == conversationId)
        read << *stored;
    if (read.isEmpty()) {
        waitForConversationsLoaded();
        return;
    }
    ImageTurnPlaceholder::settleInterrupted(read);
    // The chat as listed, with what changed since; its messages as stored.
    QList<Conversation> list = m_conversations;
    list[index].messages = read.first().messages;
    list[index].messagesLoaded = true;
    setConversations(list);
}

void ChatViewModel::finishOlderMessagesConversion()
{
    persistConversations();
    // The older value goes only once the converted chat is on disk; when it could not be written, the older
    // value stays (the next start finds the converted list missing and converts again).
    if (m_storedConversations.waitForWrites() && m_defaults.flush())
        m_defaults.remove(olderMessagesKey);
}

void ChatViewModel::editConversations(const ConversationEdit &edit)
{
    QList<Conversation> edited = m_conversations;
    edit(edited);
    setConversations(edited);
    if (m_isLoadingConversations)
        m_editsWhileLoading.append(edit);
    persistConversations();
}

void ChatViewModel::loadProjects()
{
    if (const auto stored = m_storedProjects.read<Project>())
        setProjects(*stored);
}

void ChatViewModel::tellAboutKeptAsideLists()
{
    const auto aboutList = [&](const auto &list, const QString &what) -> std::optional<QString> {
        if (const auto &path = list.keptAsidePath())
            return QStringLiteral("Your saved %1 could not be read. They were kept unchanged in %2.").arg(what, *path);
        if (const auto &failure = list.readFailure())
            return QStringLiteral("Your saved %1 could not be read: %2. They were left unchanged in %3, and changes "
                                  "to them are not saved.")
                .arg(what, *failure, m_defaults.folder());
        // Nothing may replace a value that exists nowhere else: say why changes are not being kept.
        if (list.isRefusingWrites())
            return QStringLiteral("Your saved %1 could not be read, and no copy of them could be made in %2. They "
                                  "were left unchanged, and changes to them are not saved.")
                .arg(what, RecoveredValues::folder(m_dataFolder));
        return std::nullopt;
    };
    QStringList lines;
    if (const auto line = aboutList(m_storedConversations, QStringLiteral("chats")))
        lines << *line;
    if (const auto &failure = m_storedConversations.fileReadFailure())
        lines << QStringLiteral("Some of your saved chats could not be read: %1. They were left unchanged in %2.")
                     .arg(*failure, m_storedConversations.folder());
    if (const auto &folder = m_storedConversations.unreadableLeftIn())
        lines << QStringLiteral("Some of your saved chats could not be read, and no copy of them could be made in %1. "
                                "They were left unchanged in %2.")
                     .arg(RecoveredValues::folder(m_dataFolder), *folder);
    if (!lines.isEmpty())
        m_unreadableDataNotice = lines.join(QLatin1Char('\n'));
    refreshStoredDataNotice();
}

void ChatViewModel::persistConversations()
{
    // While the stored chats load, only part of the list is known: it is written once they are shown.
    if (!m_isLoadingConversations)
        m_storedConversations.write(m_conversations);
}

void ChatViewModel::persistProjects()
{
    m_storedProjects.write(m_projects);
}

void ChatViewModel::saveMessages()
{
    const QList<ChatMessage> open = messages();
    if (open.isEmpty()) {
        persistConversations();
        return;
    }
    const QDateTime now = QDateTime::currentDateTimeUtc();
    if (m_currentConversationId && indexOfConversation(m_conversations, *m_currentConversationId) >= 0) {
        editConversations([id = *m_currentConversationId, open, now](QList<Conversation> &list) {
            const qsizetype index = indexOfConversation(list, id);
            if (index < 0)
                return;
            Conversation &conversation = list[index];
            conversation.messages = open;
            conversation.updatedAt = now;
            if (conversation.title == newChatTitle)
                conversation.title = deriveTitle(open);
        });
        return;
    }
    // A send that could not start leaves only its error line: the chat shows it, and is kept once it holds
    // more.
    if (std::all_of(open.cbegin(), open.cend(), [](const ChatMessage &m) { return m.isError; }))
        return;
    const Conversation created{
        .id = QUuid::createUuid(),
        .title = deriveTitle(open),
        .messages = open,
        .createdAt = now,
        .updatedAt = now,
        .projectId = m_pendingProjectId,
    };
    setCurrentConversationId(created.id);
    editConversations([created](QList<Conversation> &list) { list.append(created); });
}

void ChatViewModel::stopSendBeforeLeavingChat()
{
    // A picture being made still lands in the chat that asked for it: the turn runs on, detached.
    if (m_generationTask && m_generationTask == m_imageTurnTask)
        setGenerationTask(std::nullopt);
    stopGeneration(); // denies every waiting confirmation too
    // The user leaves: what the reply received shows at once, so it is saved with the chat it belongs to.
    if (m_typewriter)
        m_typewriter->cancel();
    // The chat the user turns to is ready at once; the stopped send unwinds in its own chat.
    setIsGenerating(false);
}

void ChatViewModel::resetOpenChat()
{
    setMessages({});
    setCurrentConversationId(std::nullopt);
    resetWorkspace();
}

void ChatViewModel::resetComposer()
{
    setInputText(QString());
    setPendingAttachments({});
    setComposerNotice(std::nullopt);
    ++m_composerResets;
}

void ChatViewModel::saveLeftChat()
{
    saveMessages();
    if (!m_currentConversationId)
        return;
    const QUuid id = *m_currentConversationId;
    const qsizetype index = indexOfConversation(m_conversations, id);
    if (index < 0)
        return;
    const QList<ChatMessage> compressed = withCompressedText(m_conversations.at(index).messages);
    if (compressed.isSharedWith(m_conversations.at(index).messages))
        return;
    // The same chat; its rows hold the text as it is while it is open.
    editConversations([id, compressed](QList<Conversation> &list) {
        const qsizetype index = indexOfConversation(list, id);
        if (index >= 0 && list.at(index).messages == compressed)
            list[index].messages = compressed;
    });
}

void ChatViewModel::startNewChat(const std::optional<QUuid> &projectId)
{
    stopSendBeforeLeavingChat();
    saveLeftChat();
    setMessages({});
    resetComposer();
    setCurrentConversationId(std::nullopt);
    m_pendingProjectId = projectId;
    resetWorkspace();
}

void ChatViewModel::selectConversation(const QUuid &conversationId)
{
    if (m_currentConversationId == conversationId)
        return;
    readMessagesOf(conversationId);
    if (indexOfConversation(m_conversations, conversationId) < 0) {
        saveMessages();
        return;
    }
    stopSendBeforeLeavingChat();
    saveLeftChat(); // only changes or appends, so the chosen chat's position stays valid
    const qsizetype index = indexOfConversation(m_conversations, conversationId);
    // Another chat: its rows replace the list at once, so a transcript builds only the rows it shows.
    if (m_messageList->resetRows(withPlainText(m_conversations.at(index).messages)))
        emit messagesChanged();
    setCurrentConversationId(conversationId);
    resetComposer();
    markRead(conversationId);
    setSelectedWorkspacePath(std::nullopt);
    m_lastAutoFollowedPath.reset();
    refreshWorkspace(false);
}

void ChatViewModel::markRead(const QUuid &conversationId)
{
    const qsizetype index = indexOfConversation(m_conversations, conversationId);
    if (index < 0 || !m_conversations.at(index).hasUnread)
        return;
    editConversations([conversationId](QList<Conversation> &list) {
        if (const qsizetype index = indexOfConversation(list, conversationId); index >= 0)
            list[index].hasUnread = false;
    });
}

void ChatViewModel::deleteConversation(const QUuid &conversationId)
{
    if (m_currentConversationId == conversationId) {
        stopSendBeforeLeavingChat();
        resetOpenChat();
    }
    m_confirmationGates->approvals().forget({conversationId});
    // The edit runs again on the stored list when that is still loading; the attachments of the chat are
    // gathered from every run.
    auto deleted = std::make_shared<DeletedChats>(DeletedChats{.ids = {conversationId}});
    editConversations([conversationId, deleted](QList<Conversation> &list) {
        if (const qsizetype index = indexOfConversation(list, conversationId); index >= 0)
            deleted->attachments.append(list.at(index).attachments());
        list.removeIf([&](const Conversation &c) { return c.id == conversationId; });
    });
    removeTracesOfDeletedChats(deleted); // runs to its end on its own
}

void ChatViewModel::deleteAllUnfiledConversations()
{
    const QSet<QUuid> ids = projectIds();
    if (m_currentConversationId) {
        const qsizetype index = indexOfConversation(m_conversations, *m_currentConversationId);
        if (index < 0 || isUnfiled(m_conversations.at(index), ids)) {
            stopSendBeforeLeavingChat();
            resetOpenChat();
        }
    }
    // The chats deleted are those unfiled when the edit applies (it is applied again to the stored list
    // when that is still loading), and their approvals and traces go with them.
    auto removed = std::make_shared<DeletedChats>();
    editConversations([ids, removed, &approvals = m_confirmationGates->approvals()](QList<Conversation> &list) {
        QSet<QUuid> deleted;
        for (const Conversation &conversation : std::as_const(list)) {
            if (isUnfiled(conversation, ids)) {
                deleted.insert(conversation.id);
                removed->attachments.append(conversation.attachments());
            }
        }
        approvals.forget(deleted);
        removed->ids.unite(deleted);
        list.removeIf([&](const Conversation &c) { return deleted.contains(c.id); });
    });
    removeTracesOfDeletedChats(removed); // runs to its end on its own
}

void ChatViewModel::renameConversation(const QUuid &conversationId, const QString &title)
{
    const QString trimmed = title.trimmed();
    // While loading, a chat not shown yet may still be among the stored ones.
    if (trimmed.isEmpty() || (!m_isLoadingConversations && indexOfConversation(m_conversations, conversationId) < 0))
        return;
    editConversations([conversationId, trimmed](QList<Conversation> &list) {
        if (const qsizetype index = indexOfConversation(list, conversationId); index >= 0)
            list[index].title = trimmed;
    });
}

Project ChatViewModel::createProject(const QString &name)
{
    const QString trimmed = name.trimmed();
    const Project project{
        .id = QUuid::createUuid(),
        .name = trimmed.isEmpty() ? QStringLiteral("Untitled project") : trimmed,
        .createdAt = QDateTime::currentDateTimeUtc(),
    };
    setProjects(m_projects + QList<Project>{project});
    persistProjects();
    return project;
}

void ChatViewModel::renameProject(const QUuid &projectId, const QString &name)
{
    const QString trimmed = name.trimmed();
    const auto it = std::find_if(m_projects.cbegin(), m_projects.cend(), [&](const Project &p) { return p.id == projectId; });
    if (trimmed.isEmpty() || it == m_projects.cend())
        return;
    QList<Project> renamed = m_projects;
    renamed[it - m_projects.cbegin()].name = trimmed;
    setProjects(renamed);
    persistProjects();
}

void ChatViewModel::deleteProject(const QUuid &projectId)
{
    QList<Project> keptProjects = m_projects;
    keptProjects.removeIf([&](const Project &p) { return p.id == projectId; });
    // A new chat started in the deleted project is saved unfiled rather than into a missing project.
    if (m_pendingProjectId == projectId)
        m_pendingProjectId.reset();
    editConversations([projectId](QList<Conversation> &list) {
        for (Conversation &conversation : list) {
            if (conversation.projectId == projectId)
                conversation.projectId.reset();
        }
    });
    setProjects(keptProjects);
    persistProjects();
}

void ChatViewModel::deleteAllData()
{
    stopSendBeforeLeavingChat();
    if (m_isBackfillingMemory)
        cancelMemoryBackfill(); // it would go on reading the chats being deleted
    m_confirmationGates->approvals().forgetAll();
    auto removed = std::make_shared<DeletedChats>(DeletedChats{.everything = true});
    editConversations([removed](QList<Conversation> &list) {
        for (const Conversation &conversation : std::as_const(list)) {
            removed->ids.insert(conversation.id);
            removed->attachments.append(conversation.attachments());
        }
        list.clear();
    });
    setProjects({});
    resetOpenChat();
    m_pendingProjectId.reset(); // its project is gone with the rest
    persistProjects();
    removeTracesOfDeletedChats(removed); // runs to its end on its own
}

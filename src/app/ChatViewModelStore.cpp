#include "app/ChatViewModel.h"

#include "agent/ConfirmationGates.h"
#include "core/Graphemes.h"
#include "core/RecoveredValues.h"
#include "platform/UserDefaults.h"
#include "providers/TypewriterStreamController.h"

#include <algorithm>

namespace {

const QString newChatTitle = QStringLiteral("New chat");
const QString olderMessagesKey = QStringLiteral("chat_messages");
constexpr qsizetype titleLength = 42; // user-perceived characters

QString trimmedTitle(QString text)
{
    return text.replace(QLatin1Char('\n'), QLatin1Char(' ')).trimmed();
}

qsizetype indexOfConversation(const QList<Conversation> &conversations, const QUuid &id)
{
    const auto it = std::find_if(conversations.cbegin(), conversations.cend(),
                                 [&](const Conversation &c) { return c.id == id; });
    return it == conversations.cend() ? -1 : it - conversations.cbegin();
}

} // namespace

QString ChatViewModel::deriveTitle(const QList<ChatMessage> &messages)
{
    if (messages.isEmpty())
        return newChatTitle;
    const auto firstUserText = std::find_if(messages.cbegin(), messages.cend(), [](const ChatMessage &m) {
        return m.isUser && !m.content.isEmpty();
    });
    const QString title =
        trimmedTitle(firstUserText != messages.cend() ? firstUserText->content : messages.first().content);
    if (title.isEmpty())
        return newChatTitle;
    return Graphemes::isLongerThan(title, titleLength) ? Graphemes::prefix(title, titleLength) + QChar(0x2026) : title;
}

bool ChatViewModel::convertOlderMessages()
{
    // An older installation kept one chat as a bare list of messages. A value that does not decode, or
    // holds no message, is left where it is.
    const QByteArray raw = m_defaults.data(olderMessagesKey);
    if (raw.isNull())
        return false;
    QList<ChatMessage> messages;
    try {
        messages = JsonFields::decodeList<ChatMessage>(raw, DateForm::SecondsSince2001);
    } catch (const DecodeError &) {
        return false;
    }
    if (messages.isEmpty())
        return false;
    const Conversation converted{
        .id = QUuid::createUuid(),
        .title = deriveTitle(messages),
        .messages = messages,
        .createdAt = messages.first().timestamp,
        .updatedAt = messages.last().timestamp,
    };
    setConversations({converted});
    persistConversations();
    // The older value goes only once the converted chat is on disk; when it could not be written, the older
    // value stays (the next start finds the converted list missing and converts again).
    m_storedConversations.waitForWrites();
    if (m_defaults.flush())
        m_defaults.remove(olderMessagesKey);
    return true;
}

void ChatViewModel::loadConversations()
{
    if (m_storedConversations.exists() || !convertOlderMessages()) {
        if (const auto stored = m_storedConversations.read<Conversation>())
            setConversations(*stored);
    }
    setMessages({});
    setCurrentConversationId(std::nullopt);
}

void ChatViewModel::loadProjects()
{
    if (const auto stored = m_storedProjects.read<Project>())
        setProjects(*stored);
}

void ChatViewModel::tellAboutKeptAsideLists()
{
    const auto aboutList = [&](const StoredList &list, const QString &what) -> std::optional<QString> {
        if (const auto &path = list.keptAsidePath())
            return QStringLiteral("Your saved %1 could not be read. They were kept unchanged in %2.").arg(what, *path);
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
    if (const auto line = aboutList(m_storedProjects, QStringLiteral("projects")))
        lines << *line;
    if (!lines.isEmpty())
        setStoredDataNotice(lines.join(QLatin1Char('\n')));
}

void ChatViewModel::persistConversations()
{
    m_storedConversations.write(m_conversations);
}

void ChatViewModel::persistProjects()
{
    m_storedProjects.write(m_projects);
}

void ChatViewModel::saveMessages()
{
    const QList<ChatMessage> &open = messages();
    if (open.isEmpty()) {
        persistConversations();
        return;
    }
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const qsizetype index = m_currentConversationId ? indexOfConversation(m_conversations, *m_currentConversationId) : -1;
    if (index >= 0) {
        Conversation &conversation = m_conversations[index];
        conversation.messages = open;
        conversation.updatedAt = now;
        if (conversation.title == newChatTitle)
            conversation.title = deriveTitle(open);
    } else {
        const Conversation created{
            .id = QUuid::createUuid(),
            .title = deriveTitle(open),
            .messages = open,
            .createdAt = now,
            .updatedAt = now,
            .projectId = m_pendingProjectId,
        };
        m_conversations.append(created);
        setCurrentConversationId(created.id);
    }
    refreshConversationLists();
    emit conversationsChanged();
    persistConversations();
}

void ChatViewModel::stopSendBeforeLeavingChat()
{
    stopGeneration(); // denies every waiting confirmation too
    // The user leaves: what the reply received shows at once, so it is saved with the chat it belongs to.
    if (m_typewriter)
        m_typewriter->cancel();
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

void ChatViewModel::startNewChat(const std::optional<QUuid> &projectId)
{
    stopSendBeforeLeavingChat();
    saveMessages();
    setMessages({});
    resetComposer();
    setIsGenerating(false);
    setCurrentConversationId(std::nullopt);
    m_pendingProjectId = projectId;
    resetWorkspace();
}

void ChatViewModel::selectConversation(const QUuid &conversationId)
{
    if (m_currentConversationId == conversationId)
        return;
    if (indexOfConversation(m_conversations, conversationId) < 0) {
        saveMessages();
        return;
    }
    stopSendBeforeLeavingChat();
    saveMessages(); // only changes or appends, so the chosen chat's position stays valid
    const qsizetype index = indexOfConversation(m_conversations, conversationId);
    setMessages(m_conversations.at(index).messages);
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
    m_conversations[index].hasUnread = false;
    refreshConversationLists();
    emit conversationsChanged();
    persistConversations();
}

void ChatViewModel::deleteConversation(const QUuid &conversationId)
{
    if (m_currentConversationId == conversationId) {
        stopSendBeforeLeavingChat();
        resetOpenChat();
    }
    m_confirmationGates->approvals().forget(conversationId);
    QList<Conversation> kept = m_conversations;
    kept.removeIf([&](const Conversation &c) { return c.id == conversationId; });
    setConversations(kept);
    persistConversations();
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
    QList<Conversation> kept = m_conversations;
    kept.removeIf([&](const Conversation &c) { return isUnfiled(c, ids); });
    setConversations(kept);
    persistConversations();
}

void ChatViewModel::renameConversation(const QUuid &conversationId, const QString &title)
{
    const QString trimmed = title.trimmed();
    const qsizetype index = indexOfConversation(m_conversations, conversationId);
    if (trimmed.isEmpty() || index < 0)
        return;
    QList<Conversation> renamed = m_conversations;
    renamed[index].title = trimmed;
    setConversations(renamed);
    persistConversations();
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
    QList<Conversation> unfiled = m_conversations;
    for (Conversation &conversation : unfiled) {
        if (conversation.projectId == projectId)
            conversation.projectId.reset();
    }
    // A new chat started in the deleted project is saved unfiled rather than into a missing project.
    if (m_pendingProjectId == projectId)
        m_pendingProjectId.reset();
    setConversations(unfiled);
    setProjects(keptProjects);
    persistConversations();
    persistProjects();
}

void ChatViewModel::deleteAllData()
{
    stopSendBeforeLeavingChat();
    m_confirmationGates->approvals().forgetAll();
    setConversations({});
    setProjects({});
    resetOpenChat();
    m_pendingProjectId.reset(); // its project is gone with the rest
    persistConversations();
    persistProjects();
}

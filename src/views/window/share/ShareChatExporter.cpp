/*
 * Keeps its own copy of one conversation and turns it into text or files. load() fills the copy
 * once both the view model and the id are set, in either order. prepare() encodes the copy and
 * leaves the bytes in m_prepared, and saveTo() takes them from there, so it belongs after
 * saveLocationWanted. m_busy lets only one of the two run at a time.
 */
#include "ShareChatExporter.h"

#include "app/ChatViewModel.h"
#include "core/ExportFileName.h"
#include "platform/AtomicFile.h"

#include <QCoroFuture>
#include <QCoroTask>
#include <QFileInfo>
#include <QtConcurrentRun>

QObject *ShareChatExporter::viewModel() const
{
    return m_viewModel;
}

void ShareChatExporter::setViewModel(QObject *viewModel)
{
    m_viewModel = qobject_cast<ChatViewModel *>(viewModel);
    load();
}

QString ShareChatExporter::conversationId() const
{
    return m_conversationId;
}

void ShareChatExporter::setConversationId(const QString &id)
{
    m_conversationId = id;
    load();
}

void ShareChatExporter::load()
{
    if (!m_viewModel || m_conversationId.isEmpty())
        return;
    const QUuid id = QUuid::fromString(m_conversationId);
    m_viewModel->readMessagesOf(id); // a chat listed before its messages were read shares them all
    for (const Conversation &conversation : m_viewModel->conversations()) {
        if (conversation.id == id)
            return setConversation(conversation);
    }
}

void ShareChatExporter::setConversation(const Conversation &conversation)
{
    m_conversation = conversation;
    emit conversationChanged();
}

QString ShareChatExporter::firstUserPrompt() const
{
    if (!m_conversation)
        return {};
    for (const ChatMessage &message : m_conversation->messages) {
        if (message.isUser)
            return message.content.text();
    }
    return m_conversation->title;
}

QString ShareChatExporter::markdown() const
{
    return m_conversation ? ChatViewModel::exportConversationMarkdown(*m_conversation) : QString();
}

void ShareChatExporter::prepare(Format format)
{
    if (!m_conversation || m_busy)
        return;
    setBusy(true);
    // The lambda captures nothing: its object is gone after the first suspension, while parameters
    // are copied into the coroutine's frame and live until it ends.
    [](QPointer<ShareChatExporter> self, Conversation chat, Format format) -> QCoro::Task<void> {
        // The worker gets copies of the chat and the format, so it does not touch the exporter,
        // which may change or be destroyed meanwhile.
        QFuture<std::optional<QByteArray>> encoding = QtConcurrent::run([chat, format]() -> std::optional<QByteArray> {
            if (format == Format::Markdown)
                return ChatViewModel::exportConversationMarkdown(chat).toUtf8();
            return ChatViewModel::exportConversationJSON(chat);
        });
        const std::optional<QByteArray> bytes = co_await encoding;
        // The exporter can be destroyed during the wait; the QPointer is then null and the result
        // is dropped.
        if (!self)
            co_return;
        // Cleared before the signal below, because saveTo() returns at once while busy and a slot
        // may call it directly.
        self->setBusy(false);
        if (!bytes)
            co_return; // nothing to save: no file is asked for
        self->m_prepared = *bytes;
        const QString extension = format == Format::Markdown ? QStringLiteral("md") : QStringLiteral("json");
        emit self->saveLocationWanted(ExportFileName::suggested(chat.title, extension));
    }(this, *m_conversation, format);
}

void ShareChatExporter::saveTo(const QUrl &file)
{
    if (m_busy || !file.isLocalFile())
        return;
    setBusy(true);
    [](QPointer<ShareChatExporter> self, QString path, QByteArray bytes) -> QCoro::Task<void> {
        QFuture<std::optional<QString>> writing =
            QtConcurrent::run([path, bytes] { return AtomicFile::write(path, bytes, AtomicFile::Access::usual); });
        const std::optional<QString> error = co_await writing;
        // The write has finished by now; only its report is dropped when the exporter is gone.
        if (!self)
            co_return;
        self->setBusy(false);
        if (error) {
            self->setFailure(QObject::tr("Could not save %1: %2").arg(QFileInfo(path).fileName(), *error));
            co_return;
        }
        // A success clears the message of an earlier failure before saved is sent.
        self->setFailure(std::nullopt);
        emit self->saved(path);
    }(this, file.toLocalFile(), std::exchange(m_prepared, {}));
}

QVariant ShareChatExporter::failureForView() const
{
    return m_failure ? QVariant(*m_failure) : QVariant();
}

void ShareChatExporter::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

void ShareChatExporter::setFailure(const std::optional<QString> &failure)
{
    if (failure == m_failure)
        return;
    m_failure = failure;
    emit failureChanged();
}

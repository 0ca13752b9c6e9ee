#include "app/ChatViewModel.h"

#include "agent/ConfirmationGates.h"

#include <QCoroFuture>
#include <QCoroSignal>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QtConcurrentRun>
#include <atomic>

namespace {

const QString busyText = QStringLiteral("Another import or export of chats is still running.");
const QString noChatsText = QStringLiteral("This file holds no chats Ovri can read.");
const QString notSavedText = QStringLiteral("Your saved chats could not be read, so chats added now could not be "
                                            "saved. Nothing was imported.");

ChatsFile::ImportResult wholeFileRefused(const QString &reason)
{
    return ChatsFile::ImportResult{.added = 0, .refused = {}, .error = reason};
}

// Carries a worker's progress over to the main thread while it lives: the worker stores the latest figure
// through `reporter()`, a timer on the main thread shows it; when it goes, so does the figure.
class ProgressRelay {
public:
    explicit ProgressRelay(std::function<void(std::optional<double>)> show) : m_show(std::move(show))
    {
        m_show(0.0);
        m_timer.setInterval(100);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { m_show(m_fraction->load()); });
        m_timer.start();
    }
    ~ProgressRelay() { m_show(std::nullopt); }
    ProgressRelay(const ProgressRelay &) = delete;
    ProgressRelay &operator=(const ProgressRelay &) = delete;

    ChatsFile::Progress reporter() const
    {
        return [fraction = m_fraction](double value) { fraction->store(value); };
    }

private:
    std::function<void(std::optional<double>)> m_show;
    std::shared_ptr<std::atomic<double>> m_fraction = std::make_shared<std::atomic<double>>(0.0);
    QTimer m_timer;
};

// The conversations of `imported` whose ids are not in `present` (nor earlier in `imported`).
QList<Conversation> conversationsNotIn(const QList<Conversation> &present, const QList<Conversation> &imported)
{
    QSet<QUuid> known;
    for (const Conversation &conversation : present)
        known.insert(conversation.id);
    QList<Conversation> added;
    for (const Conversation &conversation : imported) {
        if (known.contains(conversation.id))
            continue;
        known.insert(conversation.id);
        added.append(conversation);
    }
    return added;
}

} // namespace

std::optional<QByteArray> ChatViewModel::exportAllConversationsJSON() const
{
    return ChatsFile::encode(m_conversations);
}

std::optional<QByteArray> ChatViewModel::exportConversationJSON(const Conversation &conversation)
{
    return ChatsFile::encode(conversation);
}

QString ChatViewModel::exportConversationMarkdown(const Conversation &conversation)
{
    QStringList lines{QStringLiteral("# ") + conversation.title, QString()};
    for (const ChatMessage &message : conversation.messages) {
        if (message.content.isEmpty())
            continue;
        lines << (message.isUser ? QStringLiteral("**You**") : QStringLiteral("**Assistant**")) << message.content.text()
              << QString();
    }
    return lines.join(QLatin1Char('\n'));
}

QCoro::Task<void> ChatViewModel::untilConversationsLoaded()
{
    if (!m_isLoadingConversations)
        co_return;
    auto loaded = qCoro(this, &ChatViewModel::conversationsLoaded);
    co_await loaded;
}

QCoro::Task<std::optional<QString>> ChatViewModel::exportAllConversations(QString path)
{
    if (m_chatFileProgress)
        co_return busyText;
    const QPointer<ChatViewModel> self(this);
    const ProgressRelay progress([self](std::optional<double> value) {
        if (self)
            self->setChatFileProgress(value);
    });
    co_await untilConversationsLoaded();
    // The list's data is shared with the worker, not copied; later changes here detach from it.
    const QList<Conversation> chats = m_conversations;
    // Named before it is awaited: GCC 12 mishandles temporaries inside a co_await expression.
    QFuture<std::optional<QString>> written = QtConcurrent::run([chats, path, report = progress.reporter()] {
        return ChatsFile::write(path, chats, report);
    });
    co_return co_await written;
}

QCoro::Task<ChatsFile::ImportResult> ChatViewModel::importConversations(QString path)
{
    if (m_chatFileProgress)
        co_return wholeFileRefused(busyText);
    const QPointer<ChatViewModel> self(this);
    const ProgressRelay progress([self](std::optional<double> value) {
        if (self)
            self->setChatFileProgress(value);
    });
    QFuture<std::variant<ChatsFile::Decoded, QString>> read = QtConcurrent::run([path, report = progress.reporter()] {
        std::variant<ChatsFile::Decoded, QString> outcome = ChatsFile::read(path, report);
        // None of them opens now: each keeps its text as a chat the user is not reading does.
        if (auto *decoded = std::get_if<ChatsFile::Decoded>(&outcome)) {
            for (Conversation &chat : decoded->chats)
                chat.messages = withCompressedText(chat.messages);
        }
        return outcome;
    });
    auto outcome = co_await read;
    if (!self)
        co_return ChatsFile::ImportResult{};
    if (const QString *error = std::get_if<QString>(&outcome))
        co_return wholeFileRefused(*error);
    const ChatsFile::Decoded &decoded = std::get<ChatsFile::Decoded>(outcome);
    // Nothing to add is not the same as nothing new: the refusals, if any, say why.
    if (decoded.chats.isEmpty())
        co_return ChatsFile::ImportResult{.added = 0, .refused = decoded.refused, .error = noChatsText};
    co_await untilConversationsLoaded(); // which chats are new is known only against every stored one

    if (m_storedConversations.isRefusingWrites())
        co_return wholeFileRefused(notSavedText);
    const QList<Conversation> added = conversationsNotIn(m_conversations, decoded.chats);
    if (added.isEmpty())
        co_return ChatsFile::ImportResult{.added = 0, .refused = decoded.refused, .error = std::nullopt};
    // A chat new to the store was allowed nothing here, whatever an earlier copy of it was allowed.
    QSet<QUuid> addedIds;
    for (const Conversation &conversation : added)
        addedIds.insert(conversation.id);
    m_confirmationGates->approvals().forget(addedIds);
    setConversations(m_conversations + added);
    m_storedConversations.writeImport(m_conversations, addedIds);
    // What is told is what is stored: the chats count as imported once all of them are on disk; otherwise
    // none of them stays.
    QFuture<bool> written = QtConcurrent::run([&stored = m_storedConversations] { return stored.waitForWrites(); });
    const bool isStored = co_await written;
    if (!self)
        co_return ChatsFile::ImportResult{};
    if (!isStored) {
        editConversations([addedIds](QList<Conversation> &list) {
            list.removeIf([&](const Conversation &c) { return addedIds.contains(c.id); });
        });
        co_return wholeFileRefused(
            QStringLiteral("These chats couldn't be saved: %1. Nothing was imported.")
                .arg(m_storedConversations.writeFailure().value_or(QStringLiteral("the chats are not saved right now"))));
    }
    co_return ChatsFile::ImportResult{.added = int(added.size()), .refused = decoded.refused, .error = std::nullopt};
}

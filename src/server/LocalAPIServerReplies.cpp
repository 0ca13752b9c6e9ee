#include "server/LocalAPIServer.h"

#include "providers/TypewriterStreamController.h"
#include "server/CompletionDocuments.h"
#include "server/LocalAPIConnection.h"
#include "server/LocalAPIUpstream.h"
#include "server/TextPieceChannel.h"

#include <QJsonDocument>

using CompletionDocuments::ReplyIdentity;

namespace {

// Hands on, as pieces, the text the typewriter shows, counted in UTF-16 units so that no piece is lost when
// a character or a joined emoji arrives split over two fragments. A high surrogate at the end waits for its
// partner.
class ForwardedText {
public:
    explicit ForwardedText(TextPieceChannel &channel) : m_channel(channel) {}

    void show(const QString &received)
    {
        m_received = received;
        qsizetype end = received.size();
        if (end > m_forwarded && received[end - 1].isHighSurrogate())
            --end;
        forwardUpTo(end);
    }
    void flush() { forwardUpTo(m_received.size()); }

private:
    void forwardUpTo(qsizetype end)
    {
        if (end <= m_forwarded)
            return;
        m_channel.push(m_received.mid(m_forwarded, end - m_forwarded));
        m_forwarded = end;
    }

    TextPieceChannel &m_channel;
    QString m_received;
    qsizetype m_forwarded = 0;
};

// Writes one content chunk per piece, each send awaited before the next piece is taken.
QCoro::Task<void> writeContentChunks(std::shared_ptr<TextPieceChannel> channel,
                                     std::shared_ptr<LocalAPIConnection> connection, ReplyIdentity reply)
{
    while (true) {
        QCoro::Task<std::optional<QString>> taking = channel->next();
        const std::optional<QString> piece = co_await taking;
        if (!piece)
            co_return;
        QCoro::Task<void> sending =
            connection->sendChunkedBytes(CompletionDocuments::event(CompletionDocuments::contentChunk(reply, *piece)));
        co_await sending;
    }
}

} // namespace

QCoro::Task<void> LocalAPIServer::streamChatCompletion(CustomProviderConfig config, QString apiKey,
                                                       QString upstreamModelId, QString displayModelId,
                                                       QList<HistoryTurn> history, Connection connection)
{
    connection->beginChunkedResponse(QStringLiteral("text/event-stream"));
    const ReplyIdentity reply = ReplyIdentity::make(displayModelId);
    auto channel = std::make_shared<TextPieceChannel>();
    ForwardedText forwarded(*channel);
    TypewriterStreamController typewriter(true, [&forwarded](const QString &received) { forwarded.show(received); });
    QCoro::Task<void> writer = writeContentChunks(channel, connection, reply);

    std::exception_ptr failure;
    try {
        // A client that goes away cancels the upstream request.
        QCoro::Task<void> call = LocalAPIUpstream::call(config, apiKey, upstreamModelId, history, typewriter,
                                                        connection->clientGone());
        co_await call;
    } catch (...) {
        failure = std::current_exception();
    }
    forwarded.flush();
    channel->close();
    co_await writer;

    const QString last = failure ? CompletionDocuments::event(CompletionDocuments::errorEvent(LocalAPIUpstream::failureText(failure)))
                                 : CompletionDocuments::event(CompletionDocuments::closingChunk(reply));
    QCoro::Task<void> closing = connection->sendChunkedBytes(last);
    co_await closing;
    QCoro::Task<void> done = connection->sendChunkedBytes(CompletionDocuments::doneEvent());
    co_await done;
    connection->endChunkedResponse();
}

QCoro::Task<void> LocalAPIServer::bufferedChatCompletion(CustomProviderConfig config, QString apiKey,
                                                         QString upstreamModelId, QString displayModelId,
                                                         QList<HistoryTurn> history, Connection connection)
{
    QString text;
    TypewriterStreamController typewriter(true, [&text](const QString &received) { text = received; });
    std::exception_ptr failure;
    try {
        QCoro::Task<void> call = LocalAPIUpstream::call(config, apiKey, upstreamModelId, history, typewriter,
                                                        connection->clientGone());
        co_await call;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        connection->writeErrorResponse(QStringLiteral("502 Bad Gateway"), LocalAPIUpstream::failureText(failure));
        co_return;
    }
    const QJsonObject document = CompletionDocuments::completion(ReplyIdentity::make(displayModelId), text);
    connection->writeResponse(QStringLiteral("200 OK"), QStringLiteral("application/json"),
                              QJsonDocument(document).toJson(QJsonDocument::Compact));
}

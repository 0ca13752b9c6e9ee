#include "server/LocalAPIServer.h"

#include "providers/TypewriterStreamController.h"
#include "server/CompletionDocuments.h"
#include "server/LocalAPIConnection.h"
#include "server/LocalAPIUpstream.h"
#include "server/TextPieceChannel.h"

#include <QJsonDocument>
#include <utility>

using CompletionDocuments::ReplyIdentity;

namespace {

// Hands on, as pieces, the text the typewriter shows, counted in UTF-16 units so that no piece is lost when
// a character or a joined emoji arrives split over two fragments. A high surrogate at the end waits for its
// partner. Only the forwarded length is kept, never the text itself: holding on to it would make the
// typewriter copy the whole reply with every fragment it appends.
class ForwardedText {
public:
    explicit ForwardedText(TextPieceChannel &channel) : m_channel(channel) {}

    void show(const QString &received)
    {
        qsizetype end = received.size();
        if (end > m_forwarded && received[end - 1].isHighSurrogate())
            --end;
        if (end > m_forwarded) {
            m_channel.push(received.mid(m_forwarded, end - m_forwarded));
            m_forwarded = end;
        }
        m_heldBack = received.mid(m_forwarded);
    }
    void flush()
    {
        if (!m_heldBack.isEmpty())
            m_channel.push(std::exchange(m_heldBack, {}));
    }

private:
    TextPieceChannel &m_channel;
    qsizetype m_forwarded = 0;
    QString m_heldBack; // a high surrogate waiting for its partner
};

// Writes one content chunk per piece. The pieces that queued up while a send was under way leave together
// in the next one, so a client reading slower than the upstream writes gets fewer, larger writes.
QCoro::Task<void> writeContentChunks(std::shared_ptr<TextPieceChannel> channel,
                                     std::shared_ptr<LocalAPIConnection> connection, ReplyIdentity reply)
{
    const CompletionDocuments::ContentEvents contentEvents(reply);
    while (true) {
        QCoro::Task<QStringList> taking = channel->nextPieces();
        const QStringList pieces = co_await taking;
        if (pieces.isEmpty())
            co_return;
        QByteArray events;
        for (const QString &piece : pieces)
            contentEvents.append(events, piece);
        QCoro::Task<void> sending = connection->sendChunkedBytes(std::move(events));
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

    const QByteArray last = failure ? CompletionDocuments::event(CompletionDocuments::errorEvent(LocalAPIUpstream::failureText(failure)))
                                 : CompletionDocuments::event(CompletionDocuments::closingChunk(reply));
    QCoro::Task<void> closing = connection->sendChunkedBytes(last + CompletionDocuments::doneEvent());
    co_await closing;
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

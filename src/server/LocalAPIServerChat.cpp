/*
 * Carries one chat request from raw body to finished reply: decode on a worker thread, resolve the
 * model, then stream or buffer the answer. A body that cannot be decoded or a model that cannot be
 * resolved is answered 400.
 */
#include "server/LocalAPIServer.h"

#include "server/ChatCompletionRequest.h"
#include "server/LocalAPIConnection.h"
#include "server/LocalAPIRouting.h"

#include <QCoroFuture>
#include <QPointer>
#include <QtConcurrent>

QCoro::Task<void> LocalAPIServer::handleChatCompletions(ParsedHTTPRequest request, Connection connection)
{
    const QString badRequest = QStringLiteral("400 Bad Request");
    // The server may be destroyed during a co_await, so this is tested before members are used
    // again; the shared connection stays valid regardless.
    const QPointer<LocalAPIServer> alive(this);
    // A body of many megabytes takes a while to read as JSON; the window goes on meanwhile.
    using Decoded = std::variant<ChatCompletionRequest::Request, QString>;
    // The request moves into the worker's lambda, so it must not be read here afterwards.
    QFuture<Decoded> decoding =
        QtConcurrent::run([request = std::move(request)] { return ChatCompletionRequest::decode(request.body()); });
    const Decoded decoded = co_await decoding;
    if (!alive)
        co_return;
    if (const auto *message = std::get_if<QString>(&decoded)) {
        connection->writeErrorResponse(badRequest, *message);
        co_return;
    }
    const ChatCompletionRequest::Request chat = std::get<ChatCompletionRequest::Request>(decoded);

    LocalAPIRouting::Resolved resolved;
    try {
        QCoro::Task<LocalAPIRouting::Resolved> resolving = LocalAPIRouting::resolve(
            chat.model, m_services.customProviders, m_services.localModels, m_services.defaults);
        resolved = co_await resolving;
    } catch (const UserFacingError &error) {
        // Only user-facing errors become an answer; other exceptions pass to whoever awaits this
        // task.
        connection->writeErrorResponse(badRequest, error.text());
        co_return;
    }
    if (!alive)
        co_return;
    // The reply names chat.model, the id the client asked for, while the upstream gets
    // upstreamModelId.
    QCoro::Task<void> reply =
        chat.stream ? streamChatCompletion(resolved.config, resolved.apiKey, resolved.upstreamModelId, chat.model,
                                           chat.turns, connection)
                    : bufferedChatCompletion(resolved.config, resolved.apiKey, resolved.upstreamModelId, chat.model,
                                             chat.turns, connection);
    co_await reply;
}

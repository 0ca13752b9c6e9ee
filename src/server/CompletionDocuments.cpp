/*
 * Builds the JSON of chat replies, streamed or whole, and frames the streamed form as server-sent
 * events. One ReplyIdentity is made per reply and passed to each document, so that its chunks
 * carry the same id, time and model. Content chunks can be built one by one or, through
 * ContentEvents, by writing text into bytes prepared once.
 */
#include "server/CompletionDocuments.h"

#include "core/Graphemes.h"
#include "core/JsonFields.h"
#include "core/JsonStringWriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUuid>

namespace CompletionDocuments {
namespace {

// The envelope shared by content and closing chunks, which differ only in delta and finish reason.
QJsonObject chunk(const ReplyIdentity &reply, const QJsonObject &delta, const QJsonValue &finishReason)
{
    const QJsonObject choice{{QStringLiteral("index"), 0},
                             {QStringLiteral("delta"), delta},
                             {QStringLiteral("finish_reason"), finishReason}};
    return {{QStringLiteral("id"), reply.id},
            {QStringLiteral("object"), QStringLiteral("chat.completion.chunk")},
            {QStringLiteral("created"), reply.created},
            {QStringLiteral("model"), reply.model},
            {QStringLiteral("choices"), QJsonArray{choice}}};
}

} // namespace

ReplyIdentity ReplyIdentity::make(const QString &model)
{
    return {QStringLiteral("chatcmpl-") + JsonFields::uuidText(QUuid::createUuid()),
            QDateTime::currentSecsSinceEpoch(), model};
}

QByteArray event(const QJsonObject &object)
{
    // Compact JSON has no raw line breaks, so the payload stays on one "data:" line; the blank
    // line ends the event.
    return "data: " + QJsonDocument(object).toJson(QJsonDocument::Compact) + "\n\n";
}

QJsonObject contentChunk(const ReplyIdentity &reply, const QString &text)
{
    // The null finish reason tells the client that more chunks follow.
    return chunk(reply, {{QStringLiteral("content"), text}}, QJsonValue::Null);
}

ContentEvents::ContentEvents(const ReplyIdentity &reply)
{
    // The keys are written in order, so "choices" and its delta come before the id and the model: the first
    // empty content is the delta's, whatever those hold.
    const QByteArray empty = event(contentChunk(reply, QString()));
    static const QByteArray emptyContent = QByteArrayLiteral(R"("content":"")");
    // The pattern is 12 bytes long, so the cut falls 11 bytes after its start, between the two
    // quotes: the head keeps the opening one and the tail starts with the closing one.
    const qsizetype at = empty.indexOf(emptyContent) + emptyContent.size() - 1;
    m_head = empty.left(at);
    m_tail = empty.mid(at);
}

void ContentEvents::append(QByteArray &events, QStringView text) const
{
    events += m_head;
    // Only the escaped text belongs here, as both quotes are already in the head and tail.
    JsonStringWriter::append(events, text);
    events += m_tail;
}

QJsonObject closingChunk(const ReplyIdentity &reply)
{
    return chunk(reply, QJsonObject(), QStringLiteral("stop"));
}

QJsonObject errorEvent(const QString &message)
{
    return {{QStringLiteral("error"),
             QJsonObject{{QStringLiteral("message"), message}, {QStringLiteral("type"), QStringLiteral("upstream_error")}}}};
}

QJsonObject completion(const ReplyIdentity &reply, const QString &text)
{
    const int tokens = completionTokenEstimate(text);
    const QJsonObject message{{QStringLiteral("role"), QStringLiteral("assistant")}, {QStringLiteral("content"), text}};
    const QJsonObject choice{{QStringLiteral("index"), 0},
                             {QStringLiteral("message"), message},
                             {QStringLiteral("finish_reason"), QStringLiteral("stop")}};
    // Prompt tokens are reported as 0, which makes the total equal to the completion estimate.
    const QJsonObject usage{{QStringLiteral("prompt_tokens"), 0},
                            {QStringLiteral("completion_tokens"), tokens},
                            {QStringLiteral("total_tokens"), tokens}};
    return {{QStringLiteral("id"), reply.id},
            {QStringLiteral("object"), QStringLiteral("chat.completion")},
            {QStringLiteral("created"), reply.created},
            {QStringLiteral("model"), reply.model},
            {QStringLiteral("choices"), QJsonArray{choice}},
            {QStringLiteral("usage"), usage}};
}

int completionTokenEstimate(const QString &text)
{
    // Adding 3 rounds the division up: 4 characters give 7 / 4 = 1 and 5 give 8 / 4 = 2. Empty
    // text gives 0, which the maximum lifts to 1.
    return std::max<qsizetype>(1, (Graphemes::count(text) + 3) / 4);
}

} // namespace CompletionDocuments

#pragma once
// What the memory tests share: chats to learn from, many stored facts, and the Tavo service as a scripted
// loopback server that answers extraction requests.

#include "core/Conversation.h"
#include "chat/MemoryExtractor.h"
#include "support/ImmediateTypewriterClock.h"
#include "support/ScriptedHttpServer.h"
#include "support/TavoServiceOnLoopback.h"
#include "support/TestEnvironment.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>
#include <chrono>

namespace MemoryFixture {

inline const QString extractionPath = QStringLiteral("/v1/chat/completions");

inline ChatMessage message(const QString &content, bool isUser)
{
    ChatMessage m;
    m.content = content;
    m.isUser = isUser;
    return m;
}

inline Conversation chatOf(const QList<ChatMessage> &messages)
{
    Conversation conversation;
    conversation.id = QUuid::createUuid();
    conversation.messages = messages;
    return conversation;
}

// `count` facts of which none covers another.
inline QStringList numberedFacts(int count)
{
    QStringList facts;
    for (int i = 0; i < count; ++i)
        facts << QStringLiteral("stored fact number %1;").arg(i);
    return facts;
}

// A Tavo service stream whose text is `reply`, cut into two events. With a `pause`, a keep-alive comment
// comes first and the text only after the pause.
inline ScriptedResponse streamedReply(const QString &reply, std::chrono::milliseconds pause = {})
{
    QByteArray body;
    const qsizetype half = reply.size() / 2;
    for (const QString &part : {reply.left(half), reply.mid(half)}) {
        const QJsonObject event{{"choices", QJsonArray{QJsonObject{{"delta", QJsonObject{{"content", part}}}}}}};
        body += "data: " + QJsonDocument(event).toJson(QJsonDocument::Compact) + "\n\n";
    }
    ScriptedResponse response = ScriptedResponse::eventStream(body + "data: [DONE]\n\n");
    if (pause.count() > 0) {
        response.pieces.prepend(": keep-alive\n\n");
        response.pause = pause;
    }
    return response;
}

// A reply whose text is the JSON array of `facts`.
inline ScriptedResponse factsReply(const QStringList &facts, std::chrono::milliseconds pause = {})
{
    const QJsonDocument array(QJsonArray::fromStringList(facts));
    return streamedReply(QString::fromUtf8(array.toJson(QJsonDocument::Compact)), pause);
}

// A temporary settings and data folder with a Tavo key stored, and the Tavo service on a scripted loopback
// server. Extraction replies are typed out without waiting while it lives.
struct TavoOnLoopback {
    static inline const QString apiKey = QStringLiteral("tavo-test-key");

    TestEnvironment environment;
    std::unique_ptr<UserDefaults> defaults = environment.openDefaults();
    ScriptedHttpServer server;
    TavoServiceOnLoopback tavoService{server.url("/v1")};
    ImmediateTypewriterClock clock;

    TavoOnLoopback()
    {
        environment.credentials().write(QStringLiteral("tavodevs-api-key"), apiKey);
        MemoryExtractor::setTypewriterClock(clock);
    }
    ~TavoOnLoopback() { MemoryExtractor::setTypewriterClock(TypewriterClock::monotonic()); }
    TavoOnLoopback(const TavoOnLoopback &) = delete;
    TavoOnLoopback &operator=(const TavoOnLoopback &) = delete;

    // The extraction requests the service got, in order.
    QList<RecordedRequest> extractionRequests() const
    {
        QList<RecordedRequest> requests;
        for (const RecordedRequest &request : server.requests()) {
            if (request.path() == extractionPath)
                requests << request;
        }
        return requests;
    }
};

} // namespace MemoryFixture

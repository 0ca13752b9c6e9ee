#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

// The OpenAI-style documents of the local API server's chat replies.
namespace CompletionDocuments {

// What one reply's documents share: "chatcmpl-" and an upper-case UUID, the creation time in whole seconds
// since 1970, and the model id the client asked for.
struct ReplyIdentity {
    QString id;
    qint64 created = 0;
    QString model;

    static ReplyIdentity make(const QString &model);
};

// "data: <compact JSON>\n\n"
QString event(const QJsonObject &object);
inline QString doneEvent() { return QStringLiteral("data: [DONE]\n\n"); }

QJsonObject contentChunk(const ReplyIdentity &reply, const QString &text);
QJsonObject closingChunk(const ReplyIdentity &reply);
QJsonObject errorEvent(const QString &message);
QJsonObject completion(const ReplyIdentity &reply, const QString &text);

// A quarter of the text's user-perceived characters, rounded up, at least 1.
int completionTokenEstimate(const QString &text);

} // namespace CompletionDocuments

#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringView>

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

// "data: <compact JSON>\n\n", in UTF-8
QByteArray event(const QJsonObject &object);
inline QByteArray doneEvent() { return QByteArrayLiteral("data: [DONE]\n\n"); }

QJsonObject contentChunk(const ReplyIdentity &reply, const QString &text);

// The events of one reply's content chunks, the bytes event(contentChunk(…)) gives, without a document
// built for each: the reply's part is laid out once and only the text is written into it.
class ContentEvents {
public:
    explicit ContentEvents(const ReplyIdentity &reply);
    void append(QByteArray &events, QStringView text) const;

private:
    QByteArray m_head; // up to the text's opening quote
    QByteArray m_tail; // from its closing quote to the end of the event
};
QJsonObject closingChunk(const ReplyIdentity &reply);
QJsonObject errorEvent(const QString &message);
QJsonObject completion(const ReplyIdentity &reply, const QString &text);

// A quarter of the text's user-perceived characters, rounded up, at least 1.
int completionTokenEstimate(const QString &text);

} // namespace CompletionDocuments

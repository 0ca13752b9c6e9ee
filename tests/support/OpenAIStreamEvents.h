#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

// The body of an OpenAI-style streamed completion that says these text pieces, one event each (no closing
// "[DONE]", so a test can leave the stream unfinished).
inline QByteArray openAIStreamEvents(const QStringList &pieces)
{
    QByteArray body;
    for (const QString &piece : pieces) {
        const QJsonObject delta{{"content", piece}};
        const QJsonObject event{{"choices", QJsonArray{QJsonObject{{"delta", delta}}}}};
        body += "data: " + QJsonDocument(event).toJson(QJsonDocument::Compact) + "\n\n";
    }
    return body;
}

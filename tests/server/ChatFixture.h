#pragma once
// The local API server with custom providers whose upstream is one scripted loopback server, and the
// helpers that build chat requests and read streamed replies.

#include "server/LocalAPIServerFixture.h"
#include "support/CustomProviderConnection.h"
#include "support/ScriptedHttpServer.h"
#include "support/TaskRunner.h"

#include <QJsonArray>

// A chat request of one user turn for `model`.
inline QByteArray chatBody(const QString &model, bool stream)
{
    return QString(R"({"model":"%1","messages":[{"role":"user","content":"Hi"}]%2})")
        .arg(model, stream ? QStringLiteral(",\"stream\":true") : QString())
        .toUtf8();
}

// An OpenAI-style event stream of these content deltas.
inline QByteArray openAIDeltas(const QStringList &pieces)
{
    QByteArray body;
    for (const QString &piece : pieces)
        body += "data: " +
                QJsonDocument(QJsonObject{{"choices", QJsonArray{QJsonObject{{"delta", QJsonObject{{"content", piece}}}}}}})
                    .toJson(QJsonDocument::Compact) +
                "\n\n";
    return body + "data: [DONE]\n\n";
}

// The streamed reply's content pieces joined, after checking the shape every streamed reply has.
inline QString streamedText(const RawResponse &response, const QString &model)
{
    const QList<QByteArray> events = response.events();
    if (events.size() < 2 || events.last() != "[DONE]")
        return QStringLiteral("<no [DONE] at the end>");
    QString text;
    const QJsonObject first = QJsonDocument::fromJson(events.first()).object();
    for (qsizetype i = 0; i + 1 < events.size(); ++i) {
        const QJsonObject chunk = QJsonDocument::fromJson(events[i]).object();
        if (chunk.value("id") != first.value("id") || chunk.value("created") != first.value("created") ||
            chunk.value("model").toString() != model || chunk.value("object") != QJsonValue("chat.completion.chunk"))
            return QStringLiteral("<chunk %1 differs>").arg(i);
        const QJsonObject choice = chunk.value("choices").toArray().first().toObject();
        const bool closing = i + 2 == events.size();
        if (choice.value("finish_reason") != (closing ? QJsonValue("stop") : QJsonValue(QJsonValue::Null)))
            return QStringLiteral("<finish reason of chunk %1>").arg(i);
        text += choice.value("delta").toObject().value("content").toString();
    }
    return text;
}

// Ollama's executable "installed" and its server played by `ollama`, listing `name`.
inline void installScriptedOllama(LocalFixture &fixture, ScriptedHttpServer &ollama, const QString &name)
{
    fixture.set("OVRI_OLLAMA_PORT", QByteArray::number(ollama.url().port()));
    fixture.install(LocalBackend::ollama);
    fixture.manager->detectInstalledBackends();
    ollama.script("GET", "/api/tags",
                  {ScriptedResponse::json(200, QJsonDocument(QJsonObject{{"models", QJsonArray{QJsonObject{{"name", name}}}}})
                                                   .toJson(QJsonDocument::Compact))});
    TaskRunner::run(fixture.manager->refreshOllamaModels(false));
}

struct ChatFixture : LocalAPIServerFixture {
    ScriptedHttpServer upstream;

    CustomProviderConfig addProvider(APIRequestFormat format, const QStringList &models, const QString &key = "sk-up")
    {
        CustomProviderConfig config = customProviderConnection(ProviderBrand::openAI, format, models);
        config.baseURL = upstream.url("/v1").toString();
        customProviders.save(config, key);
        return config;
    }
    RawResponse chat(const QByteArray &body) { return send(requestBytes("POST", "/v1/chat/completions", body)); }
};


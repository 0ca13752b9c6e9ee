#pragma once

#include "local/LocalFixture.h"
#include "support/ScriptedHttpServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// A private local AI manager with Ollama "installed" and answering on a scripted server, and scripted
// stand-ins for Hugging Face and the Ollama registry.
struct LibraryFixture : LocalFixture {
    ScriptedHttpServer ollama;
    ScriptedHttpServer hub;
    ScriptedHttpServer registry;
    ScopedEnvironment ollamaPort{"OVRI_OLLAMA_PORT", QByteArray::number(ollama.url().port())};
    ScopedEnvironment hubAddress{"OVRI_HUGGINGFACE_URL", hub.url().toString().toUtf8()};
    ScopedEnvironment registryAddress{"OVRI_OLLAMA_REGISTRY_URL", registry.url().toString().toUtf8()};

    LibraryFixture()
    {
        install(LocalBackend::ollama);
        manager->detectInstalledBackends();
        scriptOllamaModels({});
    }

    // Ollama's installed models, answered from now on: names with their sizes.
    void scriptOllamaModels(const QList<QPair<QString, qint64>> &models)
    {
        QJsonArray list;
        for (const auto &[name, size] : models)
            list.append(QJsonObject{{"name", name}, {"model", name}, {"size", size}});
        ollama.script("GET", "/api/tags",
                      {ScriptedResponse::json(200, QJsonDocument(QJsonObject{{"models", list}}).toJson(QJsonDocument::Compact))});
    }

    // The registry knows `model:tag` with this download size and these specs.
    void scriptRegistry(const QString &model, const QString &tag, qint64 size, const QString &family)
    {
        const QByteArray manifest = QJsonDocument(QJsonObject{
            {"config", QJsonObject{{"digest", "sha256:" + model}, {"size", 100}}},
            {"layers", QJsonArray{QJsonObject{{"size", size - 100}}}},
        }).toJson(QJsonDocument::Compact);
        registry.script("GET", "/v2/library/" + model + "/manifests/" + tag, {ScriptedResponse::json(200, manifest)});
        const QByteArray config = QJsonDocument(QJsonObject{{"model_type", "8B"}, {"file_type", "Q4_K_M"}, {"model_family", family}})
                                      .toJson(QJsonDocument::Compact);
        registry.script("GET", "/v2/library/" + model + "/blobs/sha256:" + model, {ScriptedResponse::json(200, config)});
    }

    // The repository's files: names with their sizes.
    void scriptTree(const QString &repo, const QList<QPair<QString, qint64>> &files, int status = 200)
    {
        QJsonArray tree;
        for (const auto &[path, size] : files)
            tree.append(QJsonObject{{"type", "file"}, {"path", path}, {"size", size}});
        hub.script("GET", "/api/models/" + repo + "/tree/main",
                   {ScriptedResponse::json(status, QJsonDocument(tree).toJson(QJsonDocument::Compact))});
    }

    // Requests the service got for `path`, with their queries.
    QList<RecordedRequest> requestsTo(const ScriptedHttpServer &server, const QString &path) const
    {
        QList<RecordedRequest> found;
        for (const RecordedRequest &request : server.requests()) {
            if (request.path() == path)
                found.append(request);
        }
        return found;
    }
};

// A search answer listing these repositories.
inline ScriptedResponse searchAnswer(const QStringList &repos)
{
    QJsonArray list;
    for (const QString &repo : repos)
        list.append(QJsonObject{{"id", repo}, {"downloads", 15600}, {"likes", 999}});
    return ScriptedResponse::json(200, QJsonDocument(list).toJson(QJsonDocument::Compact));
}

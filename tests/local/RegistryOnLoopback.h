/*
 * Runs a real registry process and fills it over HTTP with images whose layers carry Ollama's
 * model media type. The constructor writes a config and starts the process without waiting for it,
 * so waitUntilServing() has to return true before push() is called. push() stores each blob
 * through pushBlob() and then a manifest that refers to the blobs by digest and size. Requests are
 * resolved against one base URL, and the destructor stops the process before its storage folder
 * goes away.
 */
#pragma once

#include "LocalFixture.h"
#include "local/LocalHttp.h"
#include "providers/HttpStream.h"
#include "support/TaskRunner.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QUrlQuery>
#include <QTest>

// Debian's docker-registry serving an empty registry on a loopback port, from a private folder, for as
// long as it lives. push() stores an image the way a client pushes one: blobs first, then the manifest.
class RegistryOnLoopback {
public:
    RegistryOnLoopback()
    {
        const int port = freeLoopbackPort();
        m_base = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port));
        QFile config(m_folder.path() + "/config.yml");
        config.open(QIODevice::WriteOnly);
        config.write(QStringLiteral("version: 0.1\nlog:\n  level: error\nstorage:\n  filesystem:\n    rootdirectory: %1/store\n"
                                    "http:\n  addr: 127.0.0.1:%2\n")
                         .arg(m_folder.path())
                         .arg(port)
                         .toUtf8());
        // Closing flushes the text to disk; the process started below could otherwise read an
        // empty or partial config.
        config.close();
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral("/usr/bin/docker-registry"), {"serve", config.fileName()});
    }
    ~RegistryOnLoopback()
    {
        // Waiting after the kill makes sure the process has stopped writing before m_folder
        // removes the store.
        m_process.kill();
        m_process.waitForFinished();
    }

    QUrl base() const { return m_base; }

    // Waits until the registry answers its version check.
    bool waitUntilServing()
    {
        // A registry that refuses connections at once gets about 30 s (300 tries, 100 ms apart),
        // longer if tries use up their 2 s timeout. A process that couldn't start or has died ends
        // the loop early.
        for (int attempt = 0; attempt < 300 && m_process.state() != QProcess::NotRunning; ++attempt) {
            const auto answer = TaskRunner::run(LocalHttp::send({m_base.resolved(QUrl("/v2/")), std::chrono::seconds(2)}));
            if (answer && answer->status == 200)
                return true;
            QTest::qWait(100);
        }
        return false;
    }

    // Pushes `config` and `layers` as blobs of `repository` and a manifest naming them under `tag`.
    void push(const QString &repository, const QString &tag, const QByteArray &config, const QList<QByteArray> &layers)
    {
        const auto descriptor = [](const QByteArray &blob, const char *mediaType) {
            return QJsonObject{{"mediaType", mediaType}, {"size", blob.size()}, {"digest", digest(blob)}};
        };
        QJsonArray layerList;
        for (const QByteArray &layer : layers) {
            pushBlob(repository, layer);
            layerList.append(descriptor(layer, "application/vnd.ollama.image.model"));
        }
        pushBlob(repository, config);
        // Comes after the uploads because a registry refuses a manifest that names blobs it
        // doesn't hold.
        const QJsonObject manifest{{"schemaVersion", 2},
                                   {"mediaType", "application/vnd.docker.distribution.manifest.v2+json"},
                                   {"config", descriptor(config, "application/vnd.docker.container.image.v1+json")},
                                   {"layers", layerList}};
        LocalHttp::Request put{m_base.resolved(QUrl("/v2/" + repository + "/manifests/" + tag)), std::chrono::seconds(10),
                               QByteArray("PUT"), QJsonDocument(manifest).toJson(QJsonDocument::Compact)};
        put.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/vnd.docker.distribution.manifest.v2+json")));
        const LocalHttp::Answer answer = TaskRunner::run(LocalHttp::fetch(put));
        QVERIFY2(answer.status == 201, answer.body.constData());
    }

private:
    static QString digest(const QByteArray &blob)
    {
        return "sha256:" + QCryptographicHash::hash(blob, QCryptographicHash::Sha256).toHex();
    }

    void pushBlob(const QString &repository, const QByteArray &blob)
    {
        // An upload session first; the blob goes to the address it names.
        HttpRequest start{QNetworkRequest(m_base.resolved(QUrl("/v2/" + repository + "/blobs/uploads/"))), "POST"};
        const auto session = TaskRunner::run(HttpStream::open(start));
        QCOMPARE(session->status(), 202);
        // The Location header may be absolute or relative to the registry; resolved() copes with
        // both.
        QUrl upload = m_base.resolved(QUrl::fromEncoded(session->header("Location")));
        // The upload address can already carry session state in its query, so the digest is added
        // to that query instead of replacing it.
        QUrlQuery query(upload);
        query.addQueryItem("digest", digest(blob));
        upload.setQuery(query);
        LocalHttp::Request put{upload, std::chrono::seconds(10), QByteArray("PUT"), blob};
        put.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/octet-stream")));
        const LocalHttp::Answer answer = TaskRunner::run(LocalHttp::fetch(put));
        QVERIFY2(answer.status == 201, answer.body.constData());
    }

    // Declared before the process, so it is destroyed after it.
    QTemporaryDir m_folder;
    QProcess m_process;
    QUrl m_base;
};

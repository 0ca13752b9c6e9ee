#pragma once

#include "local/LocalBackend.h"
#include "local/LocalModelRecord.h"

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>

class LocalAIManager;

// The settings page of one local runner: whether it is installed and its server runs, its models, Ollama's
// keep-alive and downloads, adding models to llama.cpp and MLX, the runner's output, and the deletion
// waiting for its confirmation. One page serves all three runners: a new `backend` redoes what the page
// does when it appears.
class LocalRunnerPageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // "ollama", "llamaCpp" or "mlx".
    Q_PROPERTY(QString backend READ backend WRITE setBackend NOTIFY backendChanged)
    Q_PROPERTY(bool isInstalled READ isInstalled NOTIFY stateChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY stateChanged)
    // "start" (Ollama installed, not answering), "stop" (our llama.cpp or MLX server runs) or empty.
    Q_PROPERTY(QString statusAction READ statusAction NOTIFY stateChanged)
    // {id, displayName, detail, running} of the runner's models.
    Q_PROPERTY(QVariantList models READ models NOTIFY stateChanged)
    Q_PROPERTY(QString emptyModelsText READ emptyModelsText NOTIFY stateChanged)
    Q_PROPERTY(QStringList keepAliveTitles READ keepAliveTitles CONSTANT)
    Q_PROPERTY(int keepAliveIndex READ keepAliveIndex WRITE setKeepAliveIndex NOTIFY stateChanged)
    Q_PROPERTY(bool isPulling READ isPulling NOTIFY stateChanged)
    // The last pull's progress or outcome; empty before any pull.
    Q_PROPERTY(QString pullStatus READ pullStatus NOTIFY stateChanged)
    Q_PROPERTY(QString pullExplanation READ pullExplanation CONSTANT)
    Q_PROPERTY(QString serverLog READ serverLog NOTIFY stateChanged)
    Q_PROPERTY(bool hasPendingDeletion READ hasPendingDeletion NOTIFY pendingDeletionChanged)
    Q_PROPERTY(QString deletionMessage READ deletionMessage NOTIFY pendingDeletionChanged)

public:
    explicit LocalRunnerPageModel(QObject *parent = nullptr);
    LocalRunnerPageModel(LocalAIManager &manager, QObject *parent = nullptr);

    QString backend() const { return rawValue(m_backend); }
    void setBackend(const QString &backend);
    bool isInstalled() const;
    QString statusText() const;
    QString statusAction() const;
    QList<LocalModelRecord> backendModels() const;
    QVariantList models() const;
    QString emptyModelsText() const;
    static QStringList keepAliveTitles();
    int keepAliveIndex() const;
    void setKeepAliveIndex(int index);
    bool isPulling() const;
    QString pullStatus() const;
    static QString pullExplanation();
    QString serverLog() const;
    bool hasPendingDeletion() const { return m_pendingDeletion.has_value(); }
    QString deletionMessage() const;

    // Looks for the runners again; the Ollama page also reads Ollama's models without starting it.
    Q_INVOKABLE void appear();
    // Ollama's refresh and Start: reads its models, starting our own server when it does not answer.
    Q_INVOKABLE void startOllama();
    Q_INVOKABLE void stopServer();
    Q_INVOKABLE void pull(const QString &typedName);
    // A Hugging Face repository typed into the add field; a file chosen with the file dialog. Adding a
    // repository answers why it was not added, or nothing when it was.
    Q_INVOKABLE QString addRepository(const QString &typed);
    Q_INVOKABLE void addFile(const QUrl &file);
    Q_INVOKABLE void requestDeletion(const QString &recordId);
    Q_INVOKABLE void confirmDeletion();
    Q_INVOKABLE void cancelDeletion();

signals:
    void backendChanged();
    void stateChanged();
    void pendingDeletionChanged();

private:
    LocalAIManager &m_manager;
    LocalBackend m_backend = LocalBackend::ollama;
    std::optional<LocalModelRecord> m_pendingDeletion;
    bool m_hasAppeared = false;
};

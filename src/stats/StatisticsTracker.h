#pragma once

#include <QObject>
#include <QString>

// Usage statistics of the process: prompts, generated tokens and completion speeds.
// For now it only takes the calls; nothing is recorded or stored yet.
class StatisticsTracker : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString currentGeneratingModel READ currentGeneratingModel WRITE setCurrentGeneratingModel NOTIFY currentGeneratingModelChanged)
public:
    static StatisticsTracker &shared();

    void recordUserPrompt(const QString &modelId);
    // A piece of streamed text of `characters` user-perceived characters was just shown.
    void recordGeneratedCharacters(qint64 characters);
    void recordCompletionSpeed(const QString &modelId, double tokensPerSecond, double latencySeconds, qint64 tokenCount);

    // The id of the model now generating; empty when idle.
    QString currentGeneratingModel() const { return m_currentGeneratingModel; }
    void setCurrentGeneratingModel(const QString &modelId);

signals:
    void currentGeneratingModelChanged();

private:
    StatisticsTracker() = default;
    QString m_currentGeneratingModel;
};

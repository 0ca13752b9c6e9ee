#pragma once

#include <QObject>
#include <QString>
#include <QStringView>
#include <QTimer>
#include <QVariant>
#include <chrono>
#include <optional>

// One model's column of a model comparison: the reply so far, whether it is generating or failed, and
// the figures of the finished request. The reply grows by appending; observers hear about new text at
// most once per frame, and at once when the request ends.
class CompareSlot : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString modelId READ modelId CONSTANT)
    Q_PROPERTY(QString content READ content NOTIFY contentChanged)
    Q_PROPERTY(bool isGenerating READ isGenerating NOTIFY stateChanged)
    Q_PROPERTY(bool isError READ isError NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    Q_PROPERTY(int generatedTokenCount READ generatedTokenCount NOTIFY stateChanged)
    Q_PROPERTY(QVariant tokensPerSecond READ tokensPerSecondForView NOTIFY stateChanged)
    Q_PROPERTY(QVariant latencySeconds READ latencySecondsForView NOTIFY stateChanged)

public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds frame{16};

    explicit CompareSlot(const QString &modelId, QObject *parent = nullptr);

    const QString &modelId() const { return m_modelId; }
    // The reply as it has arrived (kept when the request fails after some text).
    const QString &content() const { return m_content; }
    bool isGenerating() const { return m_isGenerating; }
    bool isError() const { return m_isError; }
    const QString &errorText() const { return m_errorText; }
    int generatedTokenCount() const { return m_generatedTokenCount; }
    // Tokens per second over the whole request, once it finished with at least one token and took time.
    std::optional<double> tokensPerSecond() const;
    // Seconds from sending the request to the end of its reply or its failure.
    std::optional<double> latencySeconds() const;

    // Back to empty: no text, no flags, no figures.
    void reset();

    // The request's steps, in this order: begin, any number of appends, then finish or fail.
    void begin(Clock::time_point now = Clock::now());
    void append(QStringView text);
    // Counts the reply's tokens (a quarter per character, rounded up, at least 1).
    void finish(Clock::time_point now = Clock::now());
    void fail(const QString &error, Clock::time_point now = Clock::now());

    // The estimate finish() uses for a reply of that text.
    static int estimatedTokens(const QString &text);

signals:
    void contentChanged();
    void stateChanged();

private:
    QVariant tokensPerSecondForView() const;
    QVariant latencySecondsForView() const;
    void announceContent();
    void endGenerating(Clock::time_point now);

    QString m_modelId;
    QString m_content;
    bool m_isGenerating = false;
    bool m_isError = false;
    QString m_errorText;
    int m_generatedTokenCount = 0;
    std::optional<Clock::time_point> m_generationStart;
    std::optional<Clock::time_point> m_generationEnd;
    QTimer m_contentAnnouncement; // pending: text arrived that observers have not heard of
};

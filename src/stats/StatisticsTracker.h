#pragma once

#include "core/ChatMessage.h"
#include "core/StoredList.h"
#include "stats/AppendOnlyRecords.h"
#include "stats/ChatSnapshot.h"
#include "stats/StatisticsRecords.h"
#include "stats/TimeOrderedTally.h"

#include <QDateTime>
#include <QFutureWatcher>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <optional>
#include <utility>

class UserDefaults;

// Usage statistics: every prompt, the estimated tokens of streamed reply text and the speed of finished
// replies, kept in the user defaults; beside them, in memory only, the live rates, a tokens-per-minute
// history and a snapshot of the chats.
//
// Streamed pieces of one model within one minute share one token record, which no figure tells from
// separate ones (sharesTokenRecord); a record once written is not changed, so a piece after a write starts
// a new one. A reply thus costs a few records, not one per piece, in memory and on disk.
//
// Prompts and speed samples are written when recorded. Token records are written at most once every two
// seconds while pieces keep coming, and at once when a send ends and at quit: a crash loses at most the
// last two seconds of them. Prompts and token records are appended to their stored lists, so a write costs
// what is new, not the whole history. Stored lists are read element by element; a list holding elements
// that do not decode is kept aside before it is first written again, whole.
//
// A long history takes a while to decode, so it is read on a worker: the lists start empty and the
// stored records arrive a moment later, before whatever was recorded meanwhile. Nothing is written
// until they have arrived.
class StatisticsTracker : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString currentGeneratingModel READ currentGeneratingModel WRITE setCurrentGeneratingModel NOTIFY currentGeneratingModelChanged)
    Q_PROPERTY(QDateTime sessionStart READ sessionStart CONSTANT)
    Q_PROPERTY(bool isOnline READ isOnline CONSTANT)
    Q_PROPERTY(qint64 sessionGeneratedTokens READ sessionGeneratedTokens NOTIFY sessionGeneratedTokensChanged)
    Q_PROPERTY(QList<double> tpmHistory READ tpmHistory NOTIFY tpmHistoryChanged)
    Q_PROPERTY(qint64 liveRPM READ liveRPM NOTIFY liveSamplesChanged)
    Q_PROPERTY(qint64 liveTPM READ liveTPM NOTIFY liveSamplesChanged)
    Q_PROPERTY(double tokensPerSecond READ tokensPerSecond NOTIFY liveSamplesChanged)
    Q_PROPERTY(QString connectionState READ connectionState NOTIFY snapshotChanged)
    Q_PROPERTY(QString syncState READ syncState NOTIFY snapshotChanged)
    Q_PROPERTY(qint64 currentMessageCount READ currentMessageCount NOTIFY snapshotChanged)
    Q_PROPERTY(qint64 currentUserMessageCount READ currentUserMessageCount NOTIFY snapshotChanged)
    Q_PROPERTY(qint64 currentAIMessageCount READ currentAIMessageCount NOTIFY snapshotChanged)
    Q_PROPERTY(qint64 currentCharacterCount READ currentCharacterCount NOTIFY snapshotChanged)
    Q_PROPERTY(qint64 currentApproxTokens READ currentApproxTokens NOTIFY snapshotChanged)
    Q_PROPERTY(qint64 draftLength READ draftLength NOTIFY snapshotChanged)
    Q_PROPERTY(QString selectedEngine READ selectedEngine NOTIFY snapshotChanged)
    Q_PROPERTY(bool isGenerating READ isGenerating NOTIFY snapshotChanged)
    Q_PROPERTY(bool hasActiveChat READ hasActiveChat NOTIFY snapshotChanged)
    Q_PROPERTY(qint64 totalChats READ totalChats NOTIFY snapshotChanged)
    Q_PROPERTY(qint64 totalAllCharacters READ totalAllCharacters NOTIFY snapshotChanged)
    Q_PROPERTY(qint64 totalAllApproxTokens READ totalAllApproxTokens NOTIFY snapshotChanged)
    Q_PROPERTY(QString storedDataNotice READ storedDataNotice NOTIFY storedDataNoticeChanged)

public:
    using Clock = std::function<QDateTime()>;

    static inline const QString eventsKey = QStringLiteral("statistics_prompt_events");
    static inline const QString tokenEventKey = QStringLiteral("statistics_token_usage_events");
    static inline const QString speedSampleKey = QStringLiteral("statistics_speed_samples");
    static constexpr qsizetype speedSampleLimit = 500;
    static constexpr int tpmHistoryLength = 30;
    static constexpr int tokenWriteIntervalMs = 2000;
    // Pieces recorded less than this many milliseconds after the newest live sample join it: the live
    // windows are seconds long, and a stream read faster than this would otherwise keep a sample per piece.
    static constexpr qint64 liveSampleJoinMs = 10;

    // The application's tracker on the shared user defaults; created on first use, never destroyed.
    static StatisticsTracker &shared();

    // Starts reading the stored lists; `clock` gives the current time (tests pass their own).
    StatisticsTracker(UserDefaults &defaults, const QString &dataFolder, Clock clock = {}, QObject *parent = nullptr);
    ~StatisticsTracker() override;

    // Whether the stored records have arrived; blocks until they have.
    bool isLoaded() const { return m_loaded; }
    void waitUntilLoaded();

    // --- Recording
    void recordUserPrompt(const QString &modelId);
    // A piece of streamed text of `characters` user-perceived characters was just shown.
    void recordGeneratedCharacters(qint64 characters);
    void recordCompletionSpeed(const QString &modelId, double tokensPerSecond, double latencySeconds, qint64 tokenCount);

    // The id of the model now generating; empty when idle. Clearing it ends a send: token events are written.
    QString currentGeneratingModel() const { return m_currentGeneratingModel; }
    void setCurrentGeneratingModel(const QString &modelId);

    // Hands every unwritten list to the settings domain and waits until they reached it (after the stored
    // records have arrived).
    void saveNow();

    // --- Stored records, oldest first
    QList<PromptEvent> promptEvents() const { return m_promptEvents.toList(); }
    QList<TokenUsageEvent> tokenUsageEvents() const { return m_tokenUsageEvents.toList(); }
    const QList<ModelSpeedSample> &speedSamples() const { return m_speedSamples; }
    // Where a stored list that did not wholly decode was kept aside at this start, if one was.
    QStringList keptAsidePaths() const;
    // What the statistics page tells about them; empty when every list was read.
    QString storedDataNotice() const;

    // --- Live figures, computed against the clock at each read
    QDateTime sessionStart() const { return m_sessionStart; }
    QDateTime now() const { return m_clock(); }
    bool isOnline() const { return true; }
    qint64 sessionGeneratedTokens() const { return m_sessionGeneratedTokens; }
    qint64 liveRPM() const;
    qint64 liveTPM() const;
    double tokensPerSecond() const;
    const QList<double> &tpmHistory() const { return m_tpmHistory; }
    // Moves the tokens-per-minute history on by one reading of liveTPM().
    void tickTPMHistory();

    // --- Snapshot of the chats
    void syncChatState(const ChatSnapshot &snapshot);
    QString connectionState() const { return m_figures.connectionState; }
    QString syncState() const { return QStringLiteral("idle"); }
    qint64 currentMessageCount() const { return m_figures.messageCount; }
    qint64 currentUserMessageCount() const { return m_figures.userMessageCount; }
    qint64 currentAIMessageCount() const { return m_figures.aiMessageCount; }
    qint64 currentCharacterCount() const { return m_figures.characterCount; }
    qint64 currentApproxTokens() const { return m_figures.approxTokens; }
    qint64 draftLength() const { return m_figures.draftLength; }
    QString selectedEngine() const { return m_figures.selectedEngine; }
    bool isGenerating() const { return m_figures.isGenerating; }
    bool hasActiveChat() const { return m_figures.messageCount > 0; }
    qint64 totalChats() const { return m_figures.totalChats; }
    qint64 totalAllCharacters() const { return m_figures.totalAllCharacters; }
    qint64 totalAllApproxTokens() const { return m_figures.totalAllApproxTokens; }

    // --- Queries over a closed range of time, both ends included
    QList<PromptEvent> prompts(const QDateTime &from, const QDateTime &to) const;
    QList<TokenUsageEvent> tokenUsage(const QDateTime &from, const QDateTime &to) const;
    qint64 promptCount(const QDateTime &from, const QDateTime &to) const;
    qint64 tokenTotal(const QDateTime &from, const QDateTime &to) const;
    // One entry per local calendar day with events, ascending; the date is that day's local midnight.
    QList<std::pair<QDateTime, qint64>> tokensByDay(const QDateTime &from, const QDateTime &to) const;
    QList<std::pair<QDateTime, qint64>> promptsByDay(const QDateTime &from, const QDateTime &to) const;
    // Seven prompt counts, Monday first.
    QList<qint64> weekdayCounts(const QDateTime &from, const QDateTime &to) const;
    // The busiest weekday's English name with its count (Monday wins ties, then Tuesday...); "—" and 0 when empty.
    std::pair<QString, qint64> mostActiveWeekday(const QDateTime &from, const QDateTime &to) const;
    // Per model id, largest total first; equal totals in model id order.
    QList<std::pair<QString, qint64>> tokensByModel(const QDateTime &from, const QDateTime &to) const;
    QList<std::pair<QString, qint64>> promptsByModel(const QDateTime &from, const QDateTime &to) const;

    // Seconds as hours (not wrapped at 24), minutes and seconds: 3725.9 gives "01:02:05".
    static QString formatUptime(double seconds);

signals:
    void currentGeneratingModelChanged();
    void sessionGeneratedTokensChanged();
    void tpmHistoryChanged();
    void liveSamplesChanged();
    void snapshotChanged();
    void promptEventsChanged();
    void tokenUsageEventsChanged();
    void storedDataNoticeChanged();

private:
    struct SnapshotFigures {
        QString connectionState = QStringLiteral("idle");
        qint64 messageCount = 0;
        qint64 userMessageCount = 0;
        qint64 aiMessageCount = 0;
        qint64 characterCount = 0;
        qint64 approxTokens = 0;
        qint64 draftLength = 0;
        QString selectedEngine = QStringLiteral("None selected");
        bool isGenerating = false;
        qint64 totalChats = 0;
        qint64 totalAllCharacters = 0;
        qint64 totalAllApproxTokens = 0;
        bool operator==(const SnapshotFigures &) const = default;
    };
    struct TokenSample {
        QDateTime date;
        qint64 tokens = 0;
    };

    // What the stored lists hold, with the tallies of their events.
    struct StoredRecords {
        QList<PromptEvent> prompts;
        QList<TokenUsageEvent> tokens;
        QList<ModelSpeedSample> speeds;
        TimeOrderedTally promptTally;
        TimeOrderedTally tokenTally;
    };

    // On a worker: touches only the stored lists, which nothing else touches until the load has finished.
    StoredRecords readStoredRecords();
    void finishLoading();
    void saveTokenEvents();
    // Drops the samples older than the live window before `now`.
    void pruneRecentSamples(const QDateTime &now);
    qint64 tokensSince(qint64 seconds) const;

    Clock m_clock;
    const QDateTime m_sessionStart;
    StoredList m_storedPrompts;
    StoredList m_storedTokens;
    StoredList m_storedSpeeds;
    QTimer m_tokenWriteTimer;
    QFutureWatcher<void> m_load;
    StoredRecords m_stored; // the worker's until the load has finished
    bool m_loaded = false;
    bool m_tokenEventsUnwritten = false;
    // How many of the records are in the hands of their stored lists (the rest are new).
    qsizetype m_promptsWritten = 0;
    qsizetype m_tokensWritten = 0;

    QString m_currentGeneratingModel;
    qint64 m_sessionGeneratedTokens = 0;
    AppendOnlyRecords<PromptEvent> m_promptEvents;
    AppendOnlyRecords<TokenUsageEvent> m_tokenUsageEvents;
    QList<ModelSpeedSample> m_speedSamples;
    TimeOrderedTally m_promptTally;
    TimeOrderedTally m_tokenTally;
    QList<QDateTime> m_recentPromptTimes;
    QList<TokenSample> m_recentTokenSamples;
    QList<double> m_tpmHistory;
    SnapshotFigures m_figures;
    CharacterCounts m_characterCounts;
};

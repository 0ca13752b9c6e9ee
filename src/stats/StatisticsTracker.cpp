/*
 * Keeps usage records in memory and in the stored lists, and answers questions about them. A
 * recording call stamps the event, adds it to an append-only record list and to a tally with one
 * entry per record in the same order, then hands new records to storage. Range queries rely on
 * that pairing: the tally turns two times into a span of positions, and the same positions pick
 * the records. Stored history is read on a worker and spliced in front of newer records by
 * finishLoading(), and until then recording works in memory. Live rates come from separate short
 * sample lists, and the chat figures from a snapshot.
 */
#include "stats/StatisticsTracker.h"

#include "core/AppDataLocation.h"
#include "core/Graphemes.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <QtConcurrentRun>
#include <algorithm>
#include <array>
#include <cmath>

namespace {
// ceil(characters × 0.25): 1 to 4 characters make one token.
qint64 estimatedTokens(qint64 characters)
{
    // Rounding up happens per call, so estimates do not add up across pieces: 5 characters give
    // 1.25 and so 2 tokens, while four pieces of 1 character count 4 tokens and one piece of 4
    // counts 1.
    return qint64(std::ceil(double(characters) * 0.25));
}

// Epoch milliseconds do not depend on the zone a date is expressed in, so a range given in local
// time compares correctly with records timed in UTC.
qint64 msecs(const QDateTime &date)
{
    return date.toMSecsSinceEpoch();
}

// startOfDay() gives the first moment that exists on the day, which is later than 00:00 where a
// clock change skips midnight.
QList<std::pair<QDateTime, qint64>> atLocalMidnight(const QList<std::pair<QDate, qint64>> &days)
{
    QList<std::pair<QDateTime, qint64>> result;
    result.reserve(days.size());
    for (const auto &[day, total] : days)
        result.append({day.startOfDay(), total});
    return result;
}

// Hands the stored list the records it has not been given yet, and only those; the whole list once when the
// stored value held something that could not be read (appending would keep it).
template <typename T>
void writeNewRecords(StoredList &stored, const AppendOnlyRecords<T> &records, qsizetype &written)
{
    // `written` must not exceed the number of records. With 12 records and 10 written, the append
    // hands over those at positions 10 and 11.
    if (stored.holdsElementsNotRead())
        stored.writeBlocks(records.snapshot());
    else
        stored.append(records.mid(written, records.size() - written));
    // Either branch has handed over the whole rest. This also closes the newest token record:
    // recordGeneratedCharacters() joins pieces only to records beyond this count.
    written = records.size();
}

// Pieces read one after another from the stored list share a record as recorded pieces do.
void keepTokenRecord(QList<TokenUsageEvent> &records, TokenUsageEvent &&event)
{
    // The joined record keeps the id and date of its first piece: 3 tokens at 10:00:05 and 5 at
    // 10:00:40 for one model become 8 tokens dated 10:00:05.
    if (!records.isEmpty() && sharesTokenRecord(records.last(), event.modelId, event.date))
        records.last().tokens += event.tokens;
    else
        records.append(std::move(event));
}

// Position 0 is Monday, matching the order of weekdayCounts(), whose positions index this array.
const std::array<QString, 7> weekdayNames{
    QStringLiteral("Monday"), QStringLiteral("Tuesday"),  QStringLiteral("Wednesday"), QStringLiteral("Thursday"),
    QStringLiteral("Friday"), QStringLiteral("Saturday"), QStringLiteral("Sunday"),
};
} // namespace

StatisticsTracker &StatisticsTracker::shared()
{
    // The initialiser runs once, even with several threads calling. Holding a pointer means no
    // destructor runs during static teardown.
    static StatisticsTracker *const instance = [] {
        auto *tracker = new StatisticsTracker(UserDefaults::shared(), AppDataLocation::directory());
        // The first call must come after the application object exists, since the quit hook is
        // made only here.
        if (QCoreApplication *app = QCoreApplication::instance()) {
            QObject::connect(app, &QCoreApplication::aboutToQuit, tracker, [tracker] {
                // saveNow() waits for the lists to reach the defaults, so the flush that follows
                // includes them.
                tracker->saveNow();
                UserDefaults::shared().flush();
            });
        }
        return tracker;
    }();
    return *instance;
}

// Records are timed in UTC: a local time costs a time-zone look-up (without TZ set, a read of /etc/localtime)
// for every streamed piece. Days are worked out in local time where they are shown.
StatisticsTracker::StatisticsTracker(UserDefaults &defaults, const QString &dataFolder, Clock clock, QObject *parent)
    : QObject(parent),
      m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTimeUtc(); })),
      m_sessionStart(m_clock()),
      m_storedPrompts(defaults, eventsKey, dataFolder),
      m_storedTokens(defaults, tokenEventKey, dataFolder),
      m_storedSpeeds(defaults, speedSampleKey, dataFolder),
      m_tpmHistory(tpmHistoryLength, 0.0)
{
    // Single shot: a piece starts the timer when it is idle, and it stays idle once the records
    // are written.
    m_tokenWriteTimer.setSingleShot(true);
    m_tokenWriteTimer.setInterval(tokenWriteIntervalMs);
    connect(&m_tokenWriteTimer, &QTimer::timeout, this, &StatisticsTracker::saveTokenEvents);
    // Connected before the future is set, so that a load finishing at once is still noticed. The
    // worker starts last, when every member it uses has been constructed.
    connect(&m_load, &QFutureWatcherBase::finished, this, &StatisticsTracker::finishLoading);
    m_load.setFuture(QtConcurrent::run([this] { m_stored = readStoredRecords(); }));
}

StatisticsTracker::~StatisticsTracker()
{
    // The worker also assigns m_stored, so no member may go before it ends. Nothing is saved here:
    // pending token records need saveNow() first.
    m_load.waitForFinished(); // the worker reads through the stored lists
}

StatisticsTracker::StoredRecords StatisticsTracker::readStoredRecords()
{
    // The prompts and speeds are read beside the far longer list of token events.
    StoredRecords stored;
    // This task fills the prompts, their tally and the speeds while the calling thread fills the
    // token members. The two share no member of `stored`, so no lock is needed.
    QFuture<void> promptsAndSpeeds = QtConcurrent::run([this, &stored] {
        stored.prompts = m_storedPrompts.readEach<PromptEvent>().value_or(QList<PromptEvent>());
        stored.promptTally.reserve(stored.prompts.size());
        for (const PromptEvent &event : std::as_const(stored.prompts))
            stored.promptTally.append(msecs(event.date), event.modelId, 1);
        stored.speeds = m_storedSpeeds.readEach<ModelSpeedSample>().value_or(QList<ModelSpeedSample>());
    });
    stored.tokens = m_storedTokens.readEach<TokenUsageEvent>(keepTokenRecord).value_or(QList<TokenUsageEvent>());
    stored.tokenTally.reserve(stored.tokens.size());
    // One tally entry per record, in list order, after joining. Building the tally from unjoined
    // pieces would shift its positions against the records.
    for (const TokenUsageEvent &event : std::as_const(stored.tokens))
        stored.tokenTally.append(msecs(event.date), event.modelId, event.tokens);
    // The task writes into the local `stored` by reference, so it must end before this function
    // returns.
    promptsAndSpeeds.waitForFinished();
    return stored;
}

void StatisticsTracker::waitUntilLoaded()
{
    // The watcher's finished signal arrives through the event loop, which is blocked here, so
    // finishLoading() is called directly. The later signal finds m_loaded set and does nothing.
    m_load.waitForFinished();
    finishLoading();
}

void StatisticsTracker::finishLoading()
{
    if (m_loaded || !m_load.isFinished())
        return;
    // Set before the writes below, because saveTokenEvents() returns without writing while this is
    // false.
    m_loaded = true;
    // Moves the records out and leaves m_stored empty, so the history is not held twice.
    StoredRecords stored = std::exchange(m_stored, {});

    // The records made while loading follow the stored ones, and are written now.
    const QList<PromptEvent> newPrompts = m_promptEvents.toList();
    // Counted before the new prompts are added: with 1000 stored and 3 new, the list grows to 1003
    // and positions 1000 to 1002 are written.
    m_promptsWritten = stored.prompts.size();
    for (const PromptEvent &event : newPrompts) {
        stored.prompts.append(event);
        stored.promptTally.append(msecs(event.date), event.modelId, 1);
    }
    m_promptEvents = AppendOnlyRecords<PromptEvent>(std::move(stored.prompts));
    m_promptTally = std::move(stored.promptTally);
    // Without new prompts nothing is written, so loading alone does not rewrite a list that holds
    // unreadable elements.
    if (!newPrompts.isEmpty())
        writeNewRecords(m_storedPrompts, m_promptEvents, m_promptsWritten);

    // Records made while loading are added as they are. The first does not join the last stored
    // record even within the same minute, since a stored record counts as written.
    m_tokensWritten = stored.tokens.size();
    for (const TokenUsageEvent &event : m_tokenUsageEvents.toList()) {
        stored.tokens.append(event);
        stored.tokenTally.append(msecs(event.date), event.modelId, event.tokens);
    }
    m_tokenUsageEvents = AppendOnlyRecords<TokenUsageEvent>(std::move(stored.tokens));
    m_tokenTally = std::move(stored.tokenTally);
    // If the timer ran out during the load, its save was refused and the flag stayed set, so the
    // write happens here. A timer still running will do it itself.
    if (m_tokenEventsUnwritten && !m_tokenWriteTimer.isActive())
        saveTokenEvents();

    // Taken before the merge, after which stored and new samples can no longer be told apart.
    const bool newSpeeds = !m_speedSamples.isEmpty();
    m_speedSamples = stored.speeds + m_speedSamples;
    // The oldest samples go first: 498 stored and 5 new make 503, so the first 3 are dropped.
    if (m_speedSamples.size() > speedSampleLimit)
        m_speedSamples.remove(0, m_speedSamples.size() - speedSampleLimit);
    if (newSpeeds)
        m_storedSpeeds.write(m_speedSamples);

    // Emitted after both lists and tallies are in place, so a handler that queries either sees the
    // complete history.
    emit promptEventsChanged();
    emit tokenUsageEventsChanged();
    emit storedDataNoticeChanged();
}

QStringList StatisticsTracker::keptAsidePaths() const
{
    QStringList paths;
    if (!m_loaded)
        return paths; // the worker is still reading the lists
    for (const StoredList *list : {&m_storedPrompts, &m_storedTokens, &m_storedSpeeds}) {
        if (list->keptAsidePath())
            paths.append(*list->keptAsidePath());
    }
    return paths;
}

QString StatisticsTracker::storedDataNotice() const
{
    // The paths are also empty while loading, so a notice can first appear when finishLoading()
    // emits its change signal.
    const QStringList paths = keptAsidePaths();
    if (paths.isEmpty())
        return {};
    return QStringLiteral("Some of your saved statistics could not be read. They were kept unchanged in %1.")
        .arg(paths.join(QStringLiteral(", ")));
}

// --- Recording

void StatisticsTracker::recordUserPrompt(const QString &modelId)
{
    // The clock is read once, so the live sample, the record and its tally entry carry the same
    // time.
    const QDateTime now = m_clock();
    m_recentPromptTimes.append(now);
    pruneRecentSamples(now);
    m_promptEvents.append(PromptEvent{.id = QUuid::createUuid(), .date = now, .modelId = modelId});
    m_promptTally.append(msecs(now), modelId, 1);
    // Before the load has finished the prompt stays in memory, and finishLoading() writes it
    // behind the stored ones.
    if (m_loaded)
        writeNewRecords(m_storedPrompts, m_promptEvents, m_promptsWritten);
    emit liveSamplesChanged();
    emit promptEventsChanged();
}

void StatisticsTracker::recordGeneratedCharacters(qint64 characters)
{
    if (characters <= 0)
        return;
    const qint64 tokens = estimatedTokens(characters);
    const QDateTime now = m_clock();
    m_sessionGeneratedTokens += tokens;
    // A joined sample keeps its first date, so joining cannot run on: pieces at 0, 6 and 12 ms
    // give samples at 0 and 12. The check against `now` matters when the clock steps back, as a
    // negative distance would also pass the limit.
    if (!m_recentTokenSamples.isEmpty() && m_recentTokenSamples.constLast().date <= now
        && m_recentTokenSamples.constLast().date.msecsTo(now) < liveSampleJoinMs)
        m_recentTokenSamples.last().tokens += tokens;
    else
        m_recentTokenSamples.append({now, tokens});
    // Text arriving with no model set counts in the session total and the live rates but leaves no
    // record.
    if (!m_currentGeneratingModel.isEmpty()) {
        // A piece joins the newest record while that is not written yet; a written one stays as it is.
        if (m_tokenUsageEvents.size() > m_tokensWritten
            && sharesTokenRecord(m_tokenUsageEvents.last(), m_currentGeneratingModel, now)) {
            // Record and tally entry must grow together, or tokenTotal() would disagree with the
            // records tokenUsage() returns.
            m_tokenUsageEvents.last().tokens += tokens;
            m_tokenTally.addToLast(tokens);
        } else {
            m_tokenUsageEvents.append(TokenUsageEvent{
                .id = QUuid::createUuid(), .date = now, .modelId = m_currentGeneratingModel, .tokens = tokens});
            m_tokenTally.append(msecs(now), m_currentGeneratingModel, tokens);
        }
        m_tokenEventsUnwritten = true;
        // A running timer is not restarted, as that would postpone the write for as long as pieces
        // keep coming. Pieces at 0, 0.5 and 1.9 s are written together at about 2 s.
        if (!m_tokenWriteTimer.isActive())
            m_tokenWriteTimer.start();
        emit tokenUsageEventsChanged();
    }
    pruneRecentSamples(now);
    emit sessionGeneratedTokensChanged();
    emit liveSamplesChanged();
}

void StatisticsTracker::recordCompletionSpeed(const QString &modelId, double tokensPerSecond, double latencySeconds,
                                              qint64 tokenCount)
{
    // `!(x > 0)` also refuses a speed that is not a number.
    if (tokenCount <= 10 || !(tokensPerSecond > 0))
        return;
    // The shortest reply that gets here has 11 tokens. The latency is stored as given.
    m_speedSamples.append(ModelSpeedSample{.id = QUuid::createUuid(),
                                           .date = m_clock(),
                                           .modelId = modelId,
                                           .tokensPerSecond = tokensPerSecond,
                                           .latencySeconds = latencySeconds,
                                           .tokenCount = tokenCount});
    if (m_speedSamples.size() > speedSampleLimit)
        m_speedSamples.remove(0, m_speedSamples.size() - speedSampleLimit);
    // The cap removes samples from the front, which an append cannot express, so the list is
    // written whole, at most 500 samples.
    if (m_loaded)
        m_storedSpeeds.write(m_speedSamples);
}

void StatisticsTracker::setCurrentGeneratingModel(const QString &modelId)
{
    if (m_currentGeneratingModel == modelId)
        return;
    m_currentGeneratingModel = modelId;
    // Switching straight from one model to another does not write at once; the timer still covers
    // those records.
    if (modelId.isEmpty())
        saveTokenEvents();
    emit currentGeneratingModelChanged();
}

void StatisticsTracker::saveTokenEvents()
{
    // Stopped on every path, so the next piece starts a full interval. If the records have not
    // loaded yet, the unwritten flag stays set for finishLoading() to act on.
    m_tokenWriteTimer.stop();
    if (!m_tokenEventsUnwritten || !m_loaded)
        return;
    m_tokenEventsUnwritten = false;
    writeNewRecords(m_storedTokens, m_tokenUsageEvents, m_tokensWritten);
}

void StatisticsTracker::saveNow()
{
    // Loading must come first, or saveTokenEvents() would write nothing. Prompts and speeds need
    // no step of their own: recording or finishLoading() has already handed them over.
    waitUntilLoaded();
    saveTokenEvents();
    m_storedPrompts.waitForWrites();
    m_storedTokens.waitForWrites();
    m_storedSpeeds.waitForWrites();
}

// --- Live figures

void StatisticsTracker::pruneRecentSamples(const QDateTime &now)
{
    // Samples are appended in the order of their times, so those older than the window lead the lists:
    // pruning looks at those and the first one kept, never at the whole window, however many pieces a
    // fast stream records in it.
    const QDateTime cutoff = now.addSecs(-120);
    // The 120 seconds kept are twice the longest window read, and a sample exactly that old stays.
    while (!m_recentPromptTimes.isEmpty() && m_recentPromptTimes.constFirst() < cutoff)
        m_recentPromptTimes.removeFirst();
    while (!m_recentTokenSamples.isEmpty() && m_recentTokenSamples.constFirst().date < cutoff)
        m_recentTokenSamples.removeFirst();
}

qint64 StatisticsTracker::liveRPM() const
{
    // Pruning runs when something is recorded, not when a rate is read, so the list may hold older
    // times and must be filtered here. A prompt exactly 60 seconds old counts.
    const QDateTime since = m_clock().addSecs(-60);
    return std::count_if(m_recentPromptTimes.cbegin(), m_recentPromptTimes.cend(),
                         [&since](const QDateTime &time) { return time >= since; });
}

qint64 StatisticsTracker::tokensSince(qint64 seconds) const
{
    // `seconds` must stay within the 120 that pruneRecentSamples() keeps, or the total would miss
    // samples already dropped.
    const QDateTime since = m_clock().addSecs(-seconds);
    qint64 total = 0;
    for (const TokenSample &sample : m_recentTokenSamples) {
        if (sample.date >= since)
            total += sample.tokens;
    }
    return total;
}

qint64 StatisticsTracker::liveTPM() const
{
    return tokensSince(60);
}

double StatisticsTracker::tokensPerSecond() const
{
    // The divisor is 5 even when text has just begun: 10 tokens in the first second read as 2.0,
    // and 40 spread over five seconds as 8.0.
    return double(tokensSince(5)) / 5.0;
}

void StatisticsTracker::tickTPMHistory()
{
    // The constructor fills the list with 30 zeros, so there is an entry to remove and the length
    // stays the same, oldest reading first. The caller's ticking sets the spacing.
    m_tpmHistory.removeFirst();
    m_tpmHistory.append(double(liveTPM()));
    emit tpmHistoryChanged();
}

// --- Snapshot

void StatisticsTracker::syncChatState(const ChatSnapshot &snapshot)
{
    SnapshotFigures figures;
    figures.messageCount = snapshot.messages.size();
    // Error messages not from the user count in the total alone: two prompts, one reply and one
    // error give 4, 2 and 1.
    for (const ChatMessage &message : snapshot.messages) {
        if (message.isUser)
            ++figures.userMessageCount;
        else if (!message.isError)
            ++figures.aiMessageCount;
    }
    figures.characterCount = m_characterCounts.ofMessages(snapshot.messages);
    figures.approxTokens = estimatedTokens(figures.characterCount);
    figures.draftLength = Graphemes::count(snapshot.draft);
    figures.isGenerating = snapshot.generating;
    figures.connectionState = snapshot.generating ? QStringLiteral("streaming") : QStringLiteral("idle");
    // A missing or empty name falls back to the model id.
    if (snapshot.modelId.isEmpty())
        figures.selectedEngine = QStringLiteral("None selected");
    else if (snapshot.modelName && !snapshot.modelName->isEmpty())
        figures.selectedEngine = *snapshot.modelName;
    else
        figures.selectedEngine = snapshot.modelId;
    // The open chat counts once it has a message, so an empty new chat does not raise the total.
    figures.totalChats = snapshot.otherConversations.size() + (snapshot.messages.isEmpty() ? 0 : 1);
    figures.totalAllCharacters = figures.characterCount + m_characterCounts.ofConversations(snapshot.otherConversations);
    // Estimated from the summed characters, not by adding estimates: 5 and 5 characters give 3
    // tokens, where 2 and 2 would give 4.
    figures.totalAllApproxTokens = estimatedTokens(figures.totalAllCharacters);
    // Equal figures emit nothing, so this may be called often without making bound views re-read.
    if (figures == m_figures)
        return;
    m_figures = std::move(figures);
    emit snapshotChanged();
}

// --- Queries

QList<PromptEvent> StatisticsTracker::prompts(const QDateTime &from, const QDateTime &to) const
{
    // The span holds positions in the tally, which are valid in the record list because both grow
    // together.
    const auto span = m_promptTally.span(msecs(from), msecs(to));
    return m_promptEvents.mid(span.first, span.size());
}

QList<TokenUsageEvent> StatisticsTracker::tokenUsage(const QDateTime &from, const QDateTime &to) const
{
    const auto span = m_tokenTally.span(msecs(from), msecs(to));
    return m_tokenUsageEvents.mid(span.first, span.size());
}

qint64 StatisticsTracker::promptCount(const QDateTime &from, const QDateTime &to) const
{
    return m_promptTally.span(msecs(from), msecs(to)).size();
}

qint64 StatisticsTracker::tokenTotal(const QDateTime &from, const QDateTime &to) const
{
    return m_tokenTally.total(m_tokenTally.span(msecs(from), msecs(to)));
}

QList<std::pair<QDateTime, qint64>> StatisticsTracker::tokensByDay(const QDateTime &from, const QDateTime &to) const
{
    return atLocalMidnight(m_tokenTally.byLocalDay(m_tokenTally.span(msecs(from), msecs(to))));
}

QList<std::pair<QDateTime, qint64>> StatisticsTracker::promptsByDay(const QDateTime &from, const QDateTime &to) const
{
    return atLocalMidnight(m_promptTally.byLocalDay(m_promptTally.span(msecs(from), msecs(to))));
}

QList<qint64> StatisticsTracker::weekdayCounts(const QDateTime &from, const QDateTime &to) const
{
    QList<qint64> counts(7, 0);
    // Days are grouped in local time, so a prompt near midnight falls on the weekday the user saw.
    for (const auto &[day, count] : m_promptTally.byLocalDay(m_promptTally.span(msecs(from), msecs(to))))
        counts[day.dayOfWeek() - 1] += count; // dayOfWeek: 1 is Monday
    return counts;
}

std::pair<QString, qint64> StatisticsTracker::mostActiveWeekday(const QDateTime &from, const QDateTime &to) const
{
    const QList<qint64> counts = weekdayCounts(from, to);
    const auto busiest = std::max_element(counts.cbegin(), counts.cend()); // the first of equal counts
    // The list has seven entries even for an empty range, so `busiest` can be dereferenced; zero
    // means no prompts.
    if (*busiest <= 0)
        return {QStringLiteral("—"), 0};
    return {weekdayNames[busiest - counts.cbegin()], *busiest};
}

QList<std::pair<QString, qint64>> StatisticsTracker::tokensByModel(const QDateTime &from, const QDateTime &to) const
{
    return m_tokenTally.byKey(m_tokenTally.span(msecs(from), msecs(to)));
}

QList<std::pair<QString, qint64>> StatisticsTracker::promptsByModel(const QDateTime &from, const QDateTime &to) const
{
    return m_promptTally.byKey(m_promptTally.span(msecs(from), msecs(to)));
}

QString StatisticsTracker::formatUptime(double seconds)
{
    // Negative values and not-a-number fail the comparison and become 0; fractions are cut off,
    // not rounded.
    const qint64 whole = seconds > 0 ? qint64(seconds) : 0;
    // Two digits are a minimum width: 90061 seconds give "25:01:01", and 100 hours take three
    // digits.
    return QString::asprintf("%02lld:%02lld:%02lld", whole / 3600, (whole % 3600) / 60, whole % 60);
}

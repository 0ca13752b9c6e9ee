#pragma once

#include "local/LocalModelRecord.h"
#include "providers/CustomProviderConfig.h"
#include "providers/HistoryTurn.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct Conversation;
class TypewriterClock;
class TypewriterStreamController;

// Asks a model for new durable facts about the user and reads them out of its reply.
namespace MemoryExtractor {

// The system turn when learning from one exchange of a chat.
extern const QString exchangeSystemPrompt;
// The system turn when learning from a whole saved chat.
extern const QString backfillSystemPrompt;

// A transcript holds at most this many characters of message blocks (the line feeds between them not counted).
inline constexpr qsizetype maxTranscriptCharacters = 8000;
// A fact is kept only when it is shorter than this.
inline constexpr qsizetype maxFactCharacters = 300;

// The user turn for one exchange: the facts already known, then the user's text and the reply, each in its own
// block (which its text cannot close).
QString buildPrompt(const QString &userText, const QString &assistantText, const QStringList &existing);
// The user turn for one saved chat: the facts already known, then its transcript.
QString backfillPrompt(const QString &transcript, const QStringList &existing);

// The chat's opening as message blocks, the user's and the assistant's, one per message, tool results and
// error lines left out; stops before the first block that would take it past the character limit. Empty when
// nothing fits.
QString transcript(const Conversation &conversation);

// Where one extraction request goes: the provider and model of the send it learns from, or those
// selected when a backfill started. The first of the three providers that applies is used.
struct ExtractionRoute {
    std::optional<CustomProviderConfig> customConfig; // used when a key is stored for it
    std::optional<LocalModelRecord> localRecord;
    std::optional<QString> tavoApiKey;
    QString modelId;

    // The route of a send: its key counts as a Tavo key only when it went to neither a custom provider
    // nor a local model.
    static ExtractionRoute ofSend(std::optional<CustomProviderConfig> customConfig,
                                  std::optional<LocalModelRecord> localRecord, const QString &apiKey,
                                  const QString &modelId);
};

// The outcome of one backfill over the saved chats.
struct BackfillResult {
    int reviewedCount = 0; // chats whose request completed
    int totalCount = 0;    // chats with something to read
    int learnedCount = 0;  // facts the run added to the store
    bool stoppedEarly = false;

    bool operator==(const BackfillResult &) const = default;
};

// Sends `history` along `route` and gives the whole reply once it has been typed out, or nothing when no
// request could be made, it failed or the reply was empty. Never throws; nothing is shown or logged.
QCoro::Task<std::optional<QString>> requestRaw(QList<HistoryTurn> history, ExtractionRoute route);

// Paces the typing out of every extraction reply from now on (the real clock until set; tests set one
// that does not wait).
void setTypewriterClock(TypewriterClock &clock);

// Streams `history` from the Tavo service's chat completions into `typewriter` and marks it finished.
// Throws NetworkError for a failed transfer and for any answer other than 200.
QCoro::Task<void> requestTavoRaw(QString apiKey, QString modelId, QList<HistoryTurn> history,
                                 TypewriterStreamController &typewriter);

// The text of the first balanced JSON array in `text`, from its first "[" on; none when it never closes.
std::optional<QString> extractJSONArray(const QString &text);
// The trimmed, non-empty, short-enough strings of that array; empty unless it is an array of strings.
QStringList parseFacts(const QString &reply);

} // namespace MemoryExtractor

#pragma once

#include <QString>
#include <QStringList>
#include <optional>

struct Conversation;

// Asks a model for new durable facts about the user and reads them out of its reply.
namespace MemoryExtractor {

// The system turn when learning from one exchange of a chat.
extern const QString exchangeSystemPrompt;
// The system turn when learning from a whole saved chat.
extern const QString backfillSystemPrompt;

// A transcript holds at most this many characters of message lines (line feeds not counted).
inline constexpr qsizetype maxTranscriptCharacters = 8000;
// A fact is kept only when it is shorter than this.
inline constexpr qsizetype maxFactCharacters = 300;

// The user turn for one exchange: the facts already known, then the user's text and the reply.
QString buildPrompt(const QString &userText, const QString &assistantText, const QStringList &existing);
// The user turn for one saved chat: the facts already known, then its transcript.
QString backfillPrompt(const QString &transcript, const QStringList &existing);

// "User: …" and "Assistant: …" lines of the chat's opening, tool results and error lines left out; stops
// before the first line that would take it past the character limit. Empty when nothing fits.
QString transcript(const Conversation &conversation);

// The text of the first balanced JSON array in `text`, from its first "[" on; none when it never closes.
std::optional<QString> extractJSONArray(const QString &text);
// The trimmed, non-empty, short-enough strings of that array; empty unless it is an array of strings.
QStringList parseFacts(const QString &reply);

} // namespace MemoryExtractor

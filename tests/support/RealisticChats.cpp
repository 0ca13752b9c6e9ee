/*
 * Builds lists of made-up conversations from one seeded random generator and turns them into the
 * JSON a store would hold. make() creates a Writer, and ids, lengths, choices and times are drawn
 * from that one generator in turn. For each conversation it adds exchanges until a running size
 * estimate passes a target drawn for that conversation, then fills in title, dates and flags from
 * what was built. The draws share one stream, so adding, removing or moving a draw changes
 * everything generated after it for the same seed. storedForm() encodes a finished list and draws
 * nothing.
 */
#include "support/RealisticChats.h"

#include <QRandomGenerator>
#include <QStringList>

namespace {

// Sentences pick from this list by position, so inserting or reordering words changes the text a
// seed gives. The accented words and the dash take more bytes in UTF-8 than they have characters.
const QStringList words{
    "the",      "function", "returns",  "a",        "list",    "of",       "values",  "when",    "called",
    "with",     "an",       "empty",    "string",   "error",   "handling", "should",  "also",    "cover",
    "timeout",  "request",  "server",   "response", "cache",   "key",      "update",  "query",   "table",
    "index",    "memory",   "thread",   "café",     "naïve",   "résumé",   "—",       "über",    "data",
    "test",     "build",    "deploy",   "config",   "why",     "does",     "this",    "fail",    "on",
    "Linux",    "but",      "work",     "macro",    "vector",  "pointer",  "async",   "await",   "stream",
    "parse",    "JSON",     "file",     "path",     "user",    "account",  "payment", "invoice", "report",
};

const QStringList codeSnippets{
    "```python\ndef load(path):\n    with open(path, encoding=\"utf-8\") as f:\n        return json.load(f)\n```",
    "```cpp\nstd::vector<int> values;\nfor (int i = 0; i < n; ++i)\n    values.push_back(i * i);\n```",
    "```bash\nfind . -name '*.log' -mtime +7 -delete\n```",
    "```js\nconst res = await fetch(url, { headers: { Accept: 'application/json' } });\nconst body = await res.json();\n```",
    "```sql\nSELECT id, created_at FROM orders WHERE status = 'open' ORDER BY created_at DESC LIMIT 50;\n```",
};

const QStringList models{"gpt-5.5", "claude-sonnet-4-5", "opus-4.8", "llama3.2:3b"};

// Holds the generator and builds text in layers: sentences make paragraphs, and paragraphs make
// questions and answers. Each call advances the generator, so the result depends on the calls made
// before it.
class Writer {
public:
    explicit Writer(quint32 seed) : m_random(seed) {}

    // Gives 0 to n - 1, so n must be positive. chance(5) is therefore true for the draws 0 to 4
    // out of 100.
    int below(int n) { return int(m_random.bounded(n)); }
    bool chance(int percent) { return below(100) < percent; }

    QUuid uuid()
    {
        // Deterministic: built from the generator rather than the system's random source.
        return QUuid(m_random.generate(), quint16(m_random.generate()), quint16(m_random.generate()),
                     uchar(below(256)), uchar(below(256)), uchar(below(256)), uchar(below(256)), uchar(below(256)),
                     uchar(below(256)), uchar(below(256)), uchar(below(256)));
    }

    QString sentence()
    {
        QStringList picked;
        // Gives 6 to 19 words, never none, so text[0] below exists.
        const int length = 6 + below(14);
        for (int i = 0; i < length; ++i)
            picked << words.at(below(int(words.size())));
        QString text = picked.join(' ');
        text[0] = text[0].toUpper();
        if (chance(5))
            text += " (ref " + uuid().toString(QUuid::WithoutBraces) + ")";
        // The month runs from 01 to 09 and the day from 10 to 19, so the pasted digits form a real
        // date, such as 2025-03-17T08:30:00Z.
        if (chance(5))
            text += " since 2025-0" + QString::number(1 + below(9)) + "-1" + QString::number(below(10)) + "T08:30:00Z";
        if (chance(2))
            text += " 🙂";
        return text + (chance(20) ? "?" : ".");
    }

    QString paragraph(int sentences)
    {
        QStringList all;
        for (int i = 0; i < sentences; ++i)
            all << sentence();
        return all.join(' ');
    }

    QString question() { return paragraph(1 + below(3)); }

    QString answer()
    {
        // Of ten equally likely kinds, 0 to 5 give a short answer, 6 to 8 a medium one of 2 to 4
        // sections, and 9 a long one of 5 to 10 sections, where code is also more frequent (60
        // percent of sections against 25).
        const int kind = below(10);
        if (kind < 6)
            return paragraph(1 + below(4)); // short
        QStringList parts;
        const int sections = kind < 9 ? 2 + below(3) : 5 + below(6); // medium, or long with code
        for (int i = 0; i < sections; ++i) {
            if (chance(30))
                parts << "## " + sentence();
            parts << paragraph(2 + below(4));
            if (chance(40))
                parts << "- " + sentence() + "\n- " + sentence() + "\n- " + sentence();
            if (chance(kind < 9 ? 25 : 60))
                parts << codeSnippets.at(below(int(codeSnippets.size())));
        }
        return parts.join("\n\n");
    }

private:
    QRandomGenerator m_random;
};

// Rough size of a message's stored JSON: its text plus the keys and values every message carries.
qsizetype storedSize(const ChatMessage &message)
{
    // Counts UTF-8 bytes rather than characters, since "café" has 4 characters but takes 5 bytes.
    // The fixed amounts are estimates, so the length of storedForm() will differ somewhat from the
    // sum of these.
    return message.content.text().toUtf8().size() + (message.isUser ? 150 : 330) + message.attachments.size() * 160;
}

} // namespace

QList<Conversation> RealisticChats::make(int count, qsizetype bytesEach, quint32 seed)
{
    Writer writer(seed);
    const QDateTime start = QDateTime::fromString("2024-01-01T09:00:00Z", Qt::ISODate);
    const QList<QUuid> projects{writer.uuid(), writer.uuid(), writer.uuid()};
    QList<Conversation> conversations;
    conversations.reserve(count);
    for (int c = 0; c < count; ++c) {
        // Starts are 5400 seconds apart plus at most 3599, so each conversation begins at least
        // 1801 seconds after the one before and the list is ordered by creation date. The widening
        // to qint64 keeps the product from overflowing for large counts.
        QDateTime when = start.addSecs(qint64(c) * 5400 + writer.below(3600));
        Conversation conversation{.id = writer.uuid(), .createdAt = when};
        qsizetype size = 0;
        // Real chats vary: most hold a few exchanges, some run long.
        const qsizetype target = writer.chance(85) ? bytesEach / 2 + writer.below(int(bytesEach)) : bytesEach * 3;
        // The size is checked between exchanges, so a chat overshoots its target by up to one
        // exchange. The second condition guarantees a first exchange even when the target is zero,
        // and messages.first() below relies on that.
        while (size < target || conversation.messages.size() < 2) {
            ChatMessage question{.id = writer.uuid(), .content = writer.question(), .isUser = true, .timestamp = when};
            if (writer.chance(4))
                question.attachments << MessageAttachment{writer.uuid(), "screenshot.png", AttachmentKind::image,
                                                          writer.uuid().toString(QUuid::WithoutBraces).toUpper() + "-png"};
            when = when.addSecs(5 + writer.below(30));
            const QString model = models.at(writer.below(int(models.size())));
            // The reply takes its timestamp 5 to 34 seconds after the question. Generation ends at
            // most 20.8 seconds later, before the next question, which comes at least 60 seconds
            // after the reply.
            ChatMessage reply{.id = writer.uuid(), .content = writer.answer(), .isUser = false, .timestamp = when,
                              .modelId = model, .modelName = model.toUpper(),
                              .generationStartTime = when, .generationEndTime = when.addMSecs(800 + writer.below(20000))};
            reply.generatedTokenCount = reply.content.text().size() / 4;
            for (const ChatMessage &message : {question, reply}) {
                size += storedSize(message);
                conversation.messages << message;
            }
            if (writer.chance(8)) {
                // A tool result counts as a user message, so storedSize() adds the smaller fixed
                // amount for it. It shares the timestamp of the reply it follows.
                ChatMessage results{.id = writer.uuid(),
                                    .content = "[Tool results — automated, not written by the user]\n\n" + writer.paragraph(3),
                                    .isUser = true, .timestamp = when, .isToolResult = true};
                size += storedSize(results);
                conversation.messages << results;
            }
            when = when.addSecs(60 + writer.below(7200));
        }
        conversation.title = conversation.messages.first().content.text().left(42);
        // The clock has already moved past the last exchange, so this is 60 to 7259 seconds later
        // than the newest message.
        conversation.updatedAt = when;
        conversation.hasUnread = writer.chance(3);
        if (writer.chance(20))
            conversation.projectId = projects.at(writer.below(int(projects.size())));
        if (writer.chance(5))
            conversation.isPinned = true;
        conversations << conversation;
    }
    return conversations;
}

QByteArray RealisticChats::storedForm(const QList<Conversation> &conversations)
{
    return JsonFields::encodeList(conversations, DateForm::SecondsSince2001, QJsonDocument::Compact);
}

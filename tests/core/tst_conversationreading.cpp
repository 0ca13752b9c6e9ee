/*
 * Reads the same chat bytes with the in-place JSON reader and with Qt's parser and requires the
 * same result from both. A reading ends as a chat or as the key that failed, and difference()
 * turns a disagreement into a sentence, so an empty string means that the two agree. The bytes
 * come from a table of awkward chats, from generated chats whole and cut short, and from a valid
 * chat mangled at random. The hand-made chats are pasted together from raw JSON text, which lets a
 * case break the syntax at a chosen spot.
 */
#include "core/Conversation.h"
#include "core/InPlaceJson.h"
#include "support/RealisticChats.h"
#include "support/TestMain.h"

#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTest>
#include <variant>

// A stored conversation read in place must be exactly what Qt's documents read from the same bytes (each
// text exactly, through qtJsonDocument):
// the same chat, or a failure naming the same key.
namespace {

using Reading = std::variant<Conversation, QString>; // the chat, or the key that failed

// The reference side. Bytes that give no object at the root, be it through broken syntax or a
// valid array, end as the marker "(document)"; a decoding error ends as the key it carries.
Reading throughQt(const QByteArray &bytes)
{
    const QJsonDocument document = qtJsonDocument(bytes);
    if (!document.isObject())
        return QStringLiteral("(document)");
    try {
        return fromJson<Conversation>(document.object());
    } catch (const DecodeError &error) {
        return error.key();
    }
}

// Follows the same steps and uses the same marker as throughQt, since the results are compared as
// they are: two failures count as equal only if their texts match.
Reading inPlace(const QByteArray &bytes)
{
    const InPlaceJson document(bytes, InPlaceJson::InvalidUtf8::Refuse);
    if (!document.root().isObject())
        return QStringLiteral("(document)");
    try {
        return fromJson<Conversation>(document.root());
    } catch (const DecodeError &error) {
        return error.key();
    }
}

QString describe(const Reading &reading)
{
    if (const auto *key = std::get_if<QString>(&reading))
        return "fails at " + *key;
    return "chat of " + QString::number(std::get<Conversation>(reading).messages.size()) + " messages";
}

// Empty when both readings agree; what each made of the bytes otherwise.
QString difference(const QByteArray &bytes)
{
    const Reading expected = throughQt(bytes);
    const Reading ours = inPlace(bytes);
    // Two variants are equal only when they hold the same alternative with equal values, so a chat
    // never matches a failure and two failures must name the same key.
    if (ours == expected)
        return QString();
    const auto *a = std::get_if<Conversation>(&ours);
    const auto *b = std::get_if<Conversation>(&expected);
    // A single message can be named only if both readings gave chats of the same length; otherwise
    // the general description at the end applies.
    if (a && b && a->messages.size() == b->messages.size()) {
        for (qsizetype i = 0; i < a->messages.size(); ++i)
            if (!(a->messages[i] == b->messages[i]))
                return QStringLiteral("message %1 differs").arg(i);
        return QStringLiteral("the chat's own fields differ");
    }
    return "in place: " + describe(ours) + "; Qt: " + describe(expected);
}

const QByteArray attachment =
    R"({"id":"5B0D5C2E-8D36-4D8A-9E0D-2F9A1D6C7E12","fileName":"shot.png","kind":"image","storedFileName":"X-shot.png"})";

// The content is pasted between the quotes as it stands, so it must already be escaped for JSON
// unless the case wants it broken. Extra members need their own leading comma, and one that
// repeats an earlier key makes a duplicate on purpose.
QByteArray messageWith(const QByteArray &content, const QByteArray &more = "")
{
    return R"({"id":"5B0D5C2E-8D36-4D8A-9E0D-2F9A1D6C7E11","content":")" + content
           + R"(","isUser":false,"timestamp":787654321.123,"isError":false,"attachments":[)" + attachment
           + R"(],"generatedTokenCount":42,"modelId":"m","generationStartTime":787654321.5)" + more + "}";
}

// The messages land between the brackets unchanged, so two of them need a comma from the caller.
// Extra members follow the fixed ones: a title given there is the second in the object.
QByteArray chatOf(const QByteArray &messages, const QByteArray &more = "")
{
    return R"({"id":"0E5C5E5A-1111-4222-8333-944455556666","title":"A title","messages":[)" + messages
           + R"(],"createdAt":-12.25,"updatedAt":787654400,"hasUnread":true,"projectId":"0e5c5e5a-1111-4222-8333-944455556667")"
           + more + "}";
}

} // namespace

class ConversationReadingTest : public QObject {
    Q_OBJECT
private slots:
    void trickyFilesReadAsQtReads_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The repeated piece is 25 bytes, so this makes 1,500,000 bytes of text with escapes and a
        // two-byte character spread all through it.
        const QByteArray longText = QByteArray("line \\\"quoted\\\"\\n\\tcaf\xc3\xa9 ").repeated(60000);
        // No case states its expected outcome, since the test asks only for agreement. The cases
        // that call replace() depend on the exact text written by messageWith and chatOf: if
        // "generatedTokenCount":42 changed there, nothing would be replaced and the case would
        // silently become the plain one.
        const QList<std::pair<const char *, QByteArray>> cases{
            {"plain", chatOf(messageWith("hello"))},
            {"common escapes", chatOf(messageWith(R"(a\"b\\c\/d\n\r\t\b\f\u00e9\u4e2d\u0000\u001b)"))},
            {"escaped surrogate pair", chatOf(messageWith(R"(smile \ud83d\ude00)"))},
            {"lone escaped surrogates", chatOf(messageWith(R"(\ud800 and \udc00\ud83d)"))},
            {"raw four-byte character", chatOf(messageWith("smile \xf0\x9f\x98\x80 caf\xc3\xa9"))},
            {"byte that is not UTF-8", chatOf(messageWith("bad \xff byte"))},
            {"encoded surrogate", chatOf(messageWith("bad \xed\xa0\x80"))},
            {"overlong encoding", chatOf(messageWith("bad \xc0\xaf"))},
            {"character cut short", chatOf(messageWith("cut \xe2\x80"))},
            {"beyond the last character", chatOf(messageWith("\xf4\x90\x80\x80"))},
            {"byte order mark starting a text", chatOf(messageWith("\xef\xbb\xbfmarked"))},
            {"byte order mark after an escape", chatOf(messageWith("\xef\xbb\xbfmarked\\n\xef\xbb\xbf" "again"))},
            {"control character in text", chatOf(messageWith("tab\there"))},
            {"bad escape", chatOf(messageWith(R"(\x41)"))},
            {"short unicode escape", chatOf(messageWith(R"(\u12)"))},
            {"huge text", chatOf(messageWith(longText))},
            {"unknown keys of every kind",
             chatOf(messageWith("x", R"(,"mood":{"a":[1,{"b":null}],"c":"\u00e9"},"list":[true,false,null,-0.5])"),
                    R"(,"future":[[],{}],"note":"\ud83d\ude00")")},
            {"escaped key", chatOf(messageWith("x"), R"(,"t\u0069tle":"other")")},
            {"repeated keys", chatOf(messageWith("first", R"(,"content":"last","isUser":true)"), R"(,"title":"again")")},
            {"null optionals", chatOf(messageWith("x", R"(,"modelName":null,"wasColdLoad":null)"), R"(,"isPinned":null)")},
            {"numbers as Qt writes them",
             chatOf(messageWith("x", R"(,"coldLoadDurationSeconds":3.2123456789012343,"localMemoryBytes":17179869184)"))},
            {"number with exponent", chatOf(messageWith("x", R"(,"coldLoadDurationSeconds":1e-05)"))},
            {"whole fraction as integer", chatOf(messageWith("x").replace(R"("generatedTokenCount":42)", R"("generatedTokenCount":42.0)"))},
            {"fraction as integer", chatOf(messageWith("x").replace(R"("generatedTokenCount":42)", R"("generatedTokenCount":42.5)"))},
            {"integer beyond a double", chatOf(messageWith("x").replace(R"("generatedTokenCount":42)", R"("generatedTokenCount":9007199254740993)"))},
            {"integer beyond 64 bits", chatOf(messageWith("x").replace(R"("generatedTokenCount":42)", R"("generatedTokenCount":92233720368547758070)"))},
            {"negative zero", chatOf(messageWith("x").replace(R"("generatedTokenCount":42)", R"("generatedTokenCount":-0)"))},
            {"date beyond the range", chatOf(messageWith("x"), R"(,"createdAt":1e12)").replace(R"("createdAt":-12.25,)", "")},
            {"number without digits after the point", chatOf(messageWith("x").replace("787654321.5", "787654321."))},
            {"number with a leading zero", chatOf(messageWith("x").replace("787654321.5", "0787654321.5"))},
            {"boolean as text", chatOf(messageWith("x").replace(R"("isUser":false)", R"("isUser":"false")"))},
            {"date as text", chatOf(messageWith("x").replace(R"("timestamp":787654321.123)", R"("timestamp":"2025-01-01")"))},
            {"uuid in lower case", chatOf(messageWith("x").replace("5B0D5C2E-8D36-4D8A-9E0D-2F9A1D6C7E11", "5b0d5c2e-8d36-4d8a-9e0d-2f9a1d6c7e11"))},
            {"messages not an array", chatOf("").replace(R"("messages":[])", R"("messages":{})")},
            {"message not an object", chatOf("[]")},
            {"deep nesting", chatOf(messageWith("x", ",\"deep\":" + QByteArray(100, '[') + QByteArray(100, ']')))},
            {"spaces everywhere", " \n{ \"id\" : \"0E5C5E5A-1111-4222-8333-944455556666\" , \"title\" : \"t\" , \"messages\" : [ ] ,"
                                  " \"createdAt\" : 0 , \"updatedAt\" : 1 , \"hasUnread\" : false }\r\n"},
            {"byte order mark", "\xef\xbb\xbf" + chatOf(messageWith("x"))},
            {"trailing bytes", chatOf(messageWith("x")) + " x"},
            {"trailing comma", chatOf(messageWith("x") + ",")},
            {"an array", "[" + chatOf(messageWith("x")) + "]"},
            {"empty file", ""},
            {"NUL inside", QByteArray("{\"id\":\0}", 8)},
        };
        // The bytes travel with their length, which the last case needs: it gives 8 explicitly, as
        // the literal alone would end after the 6 bytes before its NUL.
        for (const auto &[name, bytes] : cases)
            QTest::newRow(name) << bytes;
    }

    void trickyFilesReadAsQtReads()
    {
        QFETCH(QByteArray, bytes);
        QCOMPARE(difference(bytes), QString());
    }

    // Every chat of a realistic store, whole and cut off at many points.
    void realisticChatsWholeAndTruncated()
    {
        for (const Conversation &chat : RealisticChats::make(40, 4 * 1024, 7)) {
            const QByteArray bytes = QJsonDocument(toJson(chat)).toJson(QJsonDocument::Compact);
            const Reading ours = inPlace(bytes);
            // Checked first because QVERIFY leaves the test on failure, while std::get on a failed
            // reading would throw.
            QVERIFY(std::holds_alternative<Conversation>(ours));
            // Agreement with Qt is not enough here: the chat must also come back equal to the one
            // that was written.
            QCOMPARE(std::get<Conversation>(ours), chat);
            // The step grows with the position: cuts fall at 0 to 8 one by one, then at 10, 12,
            // 14, 16, 19 and so on, which keeps the number of cuts small for a long chat.
            for (qsizetype cut = 0; cut < bytes.size(); cut += 1 + cut / 8)
                QCOMPARE(difference(bytes.left(cut)), QString());
        }
    }

    // A chat file with bytes changed at random, drawn mostly from what matters to JSON.
    void mangledFilesReadAsQtReads()
    {
        const QByteArray file = chatOf(messageWith(R"(Hi \u00e9 \"there\"\n)", R"(,"isToolResult":true,"localMemoryBytes":1024)")
                                       + "," + messageWith("caf\xc3\xa9"),
                                       R"(,"isPinned":false)");
        const QByteArray alphabet = "{}[]\":,\\ \t.-+eE0123456789unlft\x01\x7f\xc3\xa9\xff\xed\xa0\x80";
        // A fixed seed gives the same edits on each run, so a failure can be repeated.
        QRandomGenerator random(31);
        for (int round = 0; round < 20000; ++round) {
            QByteArray bytes = file;
            for (int edits = 1 + random.bounded(3); edits > 0; --edits) {
                // The position may equal the size, which lets an insertion append; removing or
                // overwriting there would be out of range, hence their checks. Edits change the
                // size, so it is read anew each time.
                const int at = random.bounded(int(bytes.size()) + 1);
                const char c = alphabet[random.bounded(int(alphabet.size()))];
                switch (random.bounded(3)) {
                case 0: bytes.insert(at, c); break;
                case 1: if (at < bytes.size()) bytes.remove(at, 1); break;
                default: if (at < bytes.size()) bytes[at] = c; break;
                }
            }
            const QString different = difference(bytes);
            // The input is percent-encoded so that control and broken bytes can be read in the
            // log, while JSON's own punctuation stays as it is.
            if (!different.isEmpty())
                QFAIL(qPrintable(different + " for " + QString::fromLatin1(bytes.toPercentEncoding(" {}[]\":,"))));
        }
    }
};
OVRI_TEST(ConversationReadingTest);

#include "tst_conversationreading.moc"

/*
 * Takes chats through export, import and the store, and checks the words shown when a file or one
 * of its chats is refused. Many tests start from sampleChats, turn it into bytes with ChatsFile,
 * JsonFields or the view model, vary or spoil those bytes, and feed them to a ChatStoreFixture.
 * They then compare the added, refused and error parts of the result with the chats the view model
 * holds. Where a test restarts the fixture, the second comparison is against what the store kept,
 * not what was left in memory. Calls that work on a file by its path go through TaskRunner::run,
 * which hands back their result.
 */
#include "ChatStoreFixture.h"
#include "agent/ConfirmationGates.h"
#include "support/RealisticChats.h"
#include "support/TestMain.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

namespace {

// The trailing Z in the strings used here makes the result UTC. A string that is no ISO date gives
// an invalid QDateTime and no error, so a typing mistake shows up only in a later comparison.
QDateTime at(const char *iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

// Chats with whole-second dates (the export keeps whole seconds) and every kind of field.
QList<Conversation> sampleChats(const QUuid &projectId)
{
    ChatMessage question{.content = "What is 2+2?", .isUser = true, .timestamp = at("2024-04-01T09:00:00Z")};
    // The one attachment in the samples; the object count expected from the Python script includes
    // it.
    question.attachments = {MessageAttachment{QUuid::createUuid(), "a.png", AttachmentKind::image, "A-a.png"}};
    ChatMessage answer{.content = "<think>easy</think>4", .timestamp = at("2024-04-01T09:00:03Z"), .modelId = "m",
                       .modelName = "Model", .generationStartTime = at("2024-04-01T09:00:01Z"),
                       .generationEndTime = at("2024-04-01T09:00:03Z"), .generatedTokenCount = 7,
                       .wasColdLoad = true, .coldLoadDurationSeconds = 1.25, .localMemoryBytes = 123456789};
    // isUser is left unset, so the Markdown export puts this message under Assistant. The dash in
    // the text is not ASCII, which takes UTF-8 through every export of this chat.
    ChatMessage tools{.content = "[Tool results — automated, not written by the user]\n\n### run", .timestamp = at("2024-04-01T09:00:04Z"),
                      .isToolResult = true};
    // Tests rely on this order and these dates. "Sums" comes first and fills the optional fields;
    // "Empty" leaves them at their defaults and has a single message without text. "Empty" has the
    // later updatedAt (2 May against 1 April), so it leads a list sorted by date although it is
    // second here. Ids are new on each call, so two calls never give equal chats.
    return {
        Conversation{QUuid::createUuid(), "Sums", {question, answer, tools}, at("2024-04-01T09:00:00Z"),
                     at("2024-04-01T09:00:04Z"), true, projectId, true},
        Conversation{QUuid::createUuid(), "Empty", {ChatMessage{.content = "", .timestamp = at("2024-05-01T00:00:00Z")}},
                     at("2024-05-01T00:00:00Z"), at("2024-05-02T00:00:00Z")},
    };
}

// Reads the export with Python's json module and checks key order and date form in every object.
const char *const pythonCheck = R"(
import json, re, sys
iso = re.compile(r'^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}Z$')
dates = {'timestamp', 'createdAt', 'updatedAt', 'generationStartTime', 'generationEndTime'}
objects = 0
def check(pairs):
    global objects
    objects += 1
    keys = [k for k, _ in pairs]
    assert keys == sorted(keys), keys
    for k, v in pairs:
        if k in dates:
            assert isinstance(v, str) and iso.match(v), (k, v)
    return dict(pairs)
with open(sys.argv[1], encoding='utf-8') as f:
    chats = json.load(f, object_pairs_hook=check)
print(len(chats), objects)
)";

} // namespace

// Holds no fields: each slot builds the fixtures and folders it needs, so a slot can be run on its
// own.
class ExportTest : public QObject {
    Q_OBJECT
private slots:
    // Has a JSON reader other than Qt's read the file, then ties the file to the in-memory export
    // byte by byte, so that what Python accepted holds for both.
    void pythonReadsSortedKeysAndIsoDates()
    {
        ChatStoreFixture f;
        f.vm().setConversations(sampleChats(QUuid::createUuid()));
        QTemporaryDir folder;
        const QString path = folder.filePath("chats.json");
        QCOMPARE(TaskRunner::run(f.vm().exportAllConversations(path)), std::nullopt);

        QProcess python;
        // With -c the script text is not an argument of the script, so the path arrives as
        // sys.argv[1].
        python.start("python3", {"-c", pythonCheck, path});
        // Also false when python3 could not be started, so the test needs it on the search path.
        QVERIFY(python.waitForFinished(30000));
        // A failed assert in the script ends Python with a non-zero code and a traceback on
        // standard error, which becomes the failure text here.
        QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
        // 2 chats; objects: 2 chats + 4 messages + 1 attachment.
        QCOMPARE(python.readAllStandardOutput().trimmed(), QByteArray("2 7"));

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(text.contains("\n    ")); // indented
        QCOMPARE(text, *f.vm().exportAllConversationsJSON());
    }

    // The export is made chat by chat on several threads; its text is still that of Qt's indented array.
    void theExportIsQtsIndentedArray()
    {
        QList<Conversation> chats = sampleChats(QUuid::createUuid());
        // Covers what a JSON writer must escape (line break, quotes, tab, a control character) and
        // text of two, three and four UTF-8 bytes, the last being a surrogate pair in QString.
        chats[1].title = "Line\nbreak, \"quotes\", tab\t, \u0001 and \u00e9\u2713\U0001F600";
        // The empty list and the list of one chat are the edge cases for joining pieces: no
        // separator may appear in either. The long list gives the threads enough chats to share
        // out.
        for (const QList<Conversation> &list : {QList<Conversation>(), chats.mid(0, 1), chats + RealisticChats::make(40, 2048)})
            QCOMPARE(ChatsFile::encode(list), JsonFields::encodeList(list, DateForm::Iso8601, QJsonDocument::Indented));
        // Chats the user is not reading hold their text compressed, and export the same.
        const QList<Conversation> realistic = RealisticChats::make(40, 2048);
        // The copy shares its data with the original until the loop below writes to it; then it
        // detaches, and the original keeps its plain text for the comparison.
        QList<Conversation> compressed = realistic;
        for (Conversation &chat : compressed)
            chat.messages = withCompressedText(chat.messages);
        QCOMPARE(ChatsFile::encode(compressed), ChatsFile::encode(realistic));
    }

    // Sends the samples from one store to another through the exported bytes, and checks them both
    // right after the import and after a restart. The project id belongs to no project in either
    // store, and the import must neither drop nor replace it.
    void exportThenImportGivesEqualChats()
    {
        ChatStoreFixture source;
        const QUuid missingProject = QUuid::createUuid();
        const QList<Conversation> chats = sampleChats(missingProject);
        source.vm().setConversations(chats);
        const QByteArray file = *source.vm().exportAllConversationsJSON();
        QCOMPARE(source.import(file).added, 0); // all present already

        // A second fixture, because in the first one the ids are already taken and nothing would
        // be added.
        ChatStoreFixture target;
        QCOMPARE(target.import(file).added, 2);
        QCOMPARE(target.vm().conversations(), chats);
        QCOMPARE(target.vm().conversations().first().projectId, missingProject); // kept as in the file
        QCOMPARE(target.vm().sortedConversations().first().title, QStringLiteral("Empty")); // by updatedAt
        target.restart();
        QCOMPARE(target.vm().conversations(), chats);
        // Neither the import nor the restart opens one of the chats.
        QCOMPARE(target.vm().currentConversationId(), std::nullopt);
    }

    // Keeps two failures apart: a file that can't be read at all, and one whose content is not an
    // export. The number 42 belongs to the second kind, since an export is an object or an array.
    void refusedFilesSayWhy()
    {
        ChatStoreFixture f;
        QCOMPARE(TaskRunner::run(f.vm().importConversations(f.dataFolder() + "/missing.json")).error,
                 QStringLiteral("Couldn't read the file."));
        for (const QByteArray &data : {QByteArray("not json at all"), QByteArray("42"), QByteArray("")})
            QCOMPARE(f.import(data).error, QStringLiteral("This file isn't an Ovri chats export."));
    }

    // "added" counts on top of the one chat the test stores beforehand. "refused" and
    // "wholeFileRefused" are separate: a file whose only chat is refused lists that chat and also
    // gets an error, while one good chat beside a broken one is enough to leave the error unset.
    void importMerges_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("added");
        QTest::addColumn<int>("refused");
        QTest::addColumn<bool>("wholeFileRefused");
        QTest::newRow("one chat object") << "single" << 1 << 0 << false;
        QTest::newRow("one new, one present") << "mixed" << 1 << 0 << false;
        QTest::newRow("same id twice in the file") << "twice" << 1 << 0 << false;
        QTest::newRow("store form with number dates") << "store" << 0 << 1 << true;
        QTest::newRow("fractional seconds") << "fraction" << 0 << 1 << true;
        QTest::newRow("JSON that is no export") << "other" << 0 << 1 << true;
        // Nothing is refused here, as there is no chat to refuse, yet the file as a whole still
        // gets the error.
        QTest::newRow("empty list") << "empty" << 0 << 0 << true;
        QTest::newRow("not JSON") << "garbage" << 0 << 0 << true;
        QTest::newRow("array with a broken chat") << "broken" << 1 << 1 << false;
    }

    void importMerges()
    {
        QFETCH(QString, form);
        QFETCH(int, added);
        QFETCH(int, refused);
        QFETCH(bool, wholeFileRefused);
        ChatStoreFixture f;
        const QList<Conversation> chats = sampleChats(QUuid::createUuid());
        // Only "Sums" is stored, so the "mixed" file, which holds both samples, adds one chat and
        // skips the other without counting it as refused.
        f.vm().setConversations({chats[0]});
        const Conversation fresh = chats[1];
        QByteArray data;
        // Builds the file for the row. "single" is a bare object, not an array. "fraction"
        // replaces the date in two places, createdAt and the message's timestamp, but that is
        // still one refused chat. The last branch serves "broken": a good chat followed by an
        // object with nothing but a malformed id.
        if (form == "single")
            data = *ChatViewModel::exportConversationJSON(fresh);
        else if (form == "mixed")
            data = JsonFields::encodeList(chats, DateForm::Iso8601, QJsonDocument::Indented);
        else if (form == "twice")
            data = JsonFields::encodeList(QList<Conversation>{fresh, fresh}, DateForm::Iso8601, QJsonDocument::Indented);
        else if (form == "store")
            data = JsonFields::encodeList(QList<Conversation>{fresh}, DateForm::SecondsSince2001, QJsonDocument::Compact);
        else if (form == "fraction")
            data = ChatViewModel::exportConversationJSON(fresh)->replace("2024-05-01T00:00:00Z", "2024-05-01T00:00:00.5Z");
        else if (form == "garbage")
            data = "not json at all";
        else if (form == "other")
            data = R"({"hello": 1})";
        else if (form == "empty")
            data = "[]";
        else
            data = "[" + *ChatViewModel::exportConversationJSON(fresh) + R"(,{"id":"x"}])";

        const ChatsFile::ImportResult result = f.import(data);
        QCOMPARE(result.added, added);
        QCOMPARE(result.refused.size(), refused);
        QCOMPARE(result.error.has_value(), wholeFileRefused);
        // The "garbage" file fails earlier, when it is parsed, and has a different message.
        if (wholeFileRefused && form != "garbage") // JSON, but no chat of it could be read
            QCOMPARE(result.error, QStringLiteral("This file holds no chats Ovri can read."));
        // The chat stored beforehand must outlast every form, refused files included. A new chat
        // goes to the end of the list, which is why the next check looks at the last one.
        QCOMPARE(f.vm().conversations().size(), 1 + added);
        if (added)
            QCOMPARE(f.vm().conversations().last(), fresh);
        else
            QCOMPARE(f.stored("tavo_conversations"), QByteArray()); // nothing written
    }

    // Whatever the import takes in, the store reads back at the next launch: a chat it could not keep is
    // refused, naming its place, its title, the message and the field at fault, and the rest come in.
    void chatsTheStoreCouldNotKeepAreRefused_data()
    {
        QTest::addColumn<QString>("field"); // a key of the chat, or "message." and a key of its first message
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("reason"); // empty: the chat comes in
        // Places count from 1, so the edited second chat is "Chat 2". The title follows in quotes
        // when it could be read.
        const QString chat = "Chat 2 (\"Empty\")";
        const QString outOfRange = "is not a date between the years 1 and 5169";
        QTest::newRow("year 9999") << "updatedAt" << QJsonValue("9999-12-31T23:59:59Z")
                                   << chat + ": \"updatedAt\": " + outOfRange;
        // The range is judged after the offset is applied: 23:59:59 at -01:00 is 00:59:59 UTC on 1
        // January of the year 10000.
        QTest::newRow("year 10000 by its offset") << "createdAt" << QJsonValue("9999-12-31T23:59:59-01:00")
                                                  << chat + ": \"createdAt\": " + outOfRange;
        // The same at the lower end: midnight at +01:00 is 23:00 UTC on the day before, which lies
        // before year 1.
        QTest::newRow("year 0 by its offset") << "createdAt" << QJsonValue("0001-01-01T00:00:00+01:00")
                                              << chat + ": \"createdAt\": " + outOfRange;
        // This one fails a step earlier than the rows above: the text is not accepted as a date,
        // so the reason differs from the one for a date out of range.
        QTest::newRow("year 0000") << "message.timestamp" << QJsonValue("0000-01-01T00:00:00Z")
                                   << chat + ", message 1: \"timestamp\": is not an ISO 8601 date";
        QTest::newRow("first day of year 1") << "createdAt" << QJsonValue("0001-01-01T00:00:00Z") << QString();
        // This moment is 99999999999 seconds after the start of 2001 in UTC, one second short of
        // 10 to the power 11. It must be let in, as must the first day of year 1.
        QTest::newRow("last whole second") << "updatedAt" << QJsonValue("5169-11-16T09:46:39Z") << QString();
        QTest::newRow("huge token count") << "message.generatedTokenCount" << QJsonValue(1e30)
                                          << chat + ", message 1: \"generatedTokenCount\": is not a 64-bit integer";
        // The qint64 keeps the figure exact. As a double it would round up to 2 to the power 63,
        // which is one too many for a signed 64-bit integer.
        QTest::newRow("largest memory figure") << "message.localMemoryBytes"
                                               << QJsonValue(qint64(9223372036854775807)) << QString();
        QTest::newRow("memory figure past 64 bits") << "message.localMemoryBytes" << QJsonValue(1e19)
                                                    << chat + ", message 1: \"localMemoryBytes\": is not a 64-bit integer";
        QTest::newRow("flag as text") << "message.isUser" << QJsonValue("yes")
                                      << chat + ", message 1: \"isUser\": is not a Boolean";
        QTest::newRow("nil id") << "id" << QJsonValue("00000000-0000-0000-0000-000000000000")
                                << chat + ": \"id\": is the nil UUID";
        // With no readable title, the reason names the chat by its place alone.
        QTest::newRow("title as number") << "title" << QJsonValue(42) << "Chat 2: \"title\": is not a string";
    }

    void chatsTheStoreCouldNotKeepAreRefused()
    {
        QFETCH(QString, field);
        QFETCH(QJsonValue, value);
        QFETCH(QString, reason);
        const QList<Conversation> chats = sampleChats(QUuid::createUuid());
        QJsonObject edited = toJson(chats[1], DateForm::Iso8601);
        if (field.startsWith("message.")) {
            // Qt's JSON values are copies, so a change to the message has to be put back into the
            // array, and the array back into the chat.
            QJsonArray messages = edited["messages"].toArray();
            QJsonObject first = messages[0].toObject();
            // Drops the eight characters of "message.", so "message.timestamp" sets the key
            // "timestamp".
            first[field.mid(8)] = value;
            messages[0] = first;
            edited["messages"] = messages;
        } else {
            edited[field] = value;
        }
        // The untouched first chat shows that a refusal stops at the chat it concerns. It also
        // keeps the file from being refused as a whole, so the error stays unset in every row.
        const QByteArray file = QJsonDocument(QJsonArray{toJson(chats[0], DateForm::Iso8601), edited}).toJson();

        ChatStoreFixture f;
        const ChatsFile::ImportResult result = f.import(file);
        QCOMPARE(result.error, std::nullopt);
        QCOMPARE(result.refused, reason.isEmpty() ? QStringList() : QStringList{reason});
        QCOMPARE(result.added, reason.isEmpty() ? 2 : 1);
        // Taken before the restart, as the measure for what the store reads back.
        const QList<Conversation> imported = f.vm().conversations();
        f.restart();
        QCOMPARE(f.vm().storedDataNotice(), std::nullopt); // nothing was kept aside
        QCOMPARE(f.vm().conversations(), imported);
    }

    // A byte that is not UTF-8 refuses the chat that holds it, in its title or in a message, with its place;
    // the good chats of the file come in, and the store reads them back.
    void aChatWithABadByteIsRefusedAlone_data()
    {
        QTest::addColumn<QByteArray>("good");
        QTest::addColumn<QByteArray>("bad");
        QTest::addColumn<QString>("reason");
        // The literal is split because a hex escape takes in every hex digit that follows: without
        // the split, the 2 would become part of it.
        QTest::newRow("in a message") << QByteArray("What is 2+2?") << QByteArray("What is 2\xff" "2?")
                                      << "Chat 1 (\"Sums\"): holds bytes that are not UTF-8 text";
        // The byte c3 opens a two-byte sequence, but the p after it can't continue one. The reason
        // shows the title with the replacement character in that place.
        QTest::newRow("in the title") << QByteArray("\"Empty\"") << QByteArray("\"Em\xc3pty\"")
                                      << "Chat 2 (\"Em\uFFFDpty\"): holds bytes that are not UTF-8 text";
    }
    void aChatWithABadByteIsRefusedAlone()
    {
        QFETCH(QByteArray, good);
        QFETCH(QByteArray, bad);
        QFETCH(QString, reason);
        QList<Conversation> chats = sampleChats(QUuid::createUuid());
        chats.append(Conversation{QUuid::createUuid(), "Third", {ChatMessage{.content = "fine", .isUser = true}},
                                  at("2024-06-01T00:00:00Z"), at("2024-06-01T00:00:00Z")});
        QByteArray file = ChatsFile::encode(chats);
        // The text must occur exactly once, or the replacement would spoil more than one place and
        // the counts below would be off.
        QCOMPARE(file.count(good), 1);
        file.replace(good, bad);

        ChatStoreFixture f;
        const ChatsFile::ImportResult result = f.import(file);
        QCOMPARE(result.error, std::nullopt);
        QCOMPARE(result.refused, QStringList{reason});
        QCOMPARE(result.added, 2);
        const QList<Conversation> imported = f.vm().conversations();
        // The reason's place tells which chat must be absent. The third chat comes after both bad
        // places, so finding it shows that reading went on past the fault.
        QVERIFY(!find(imported, chats[reason.startsWith("Chat 1") ? 0 : 1].id));
        QVERIFY(find(imported, chats[2].id));
        f.restart();
        QCOMPARE(f.vm().conversations(), imported);
    }

    // A chat is new only when no stored chat has its id: an import started while the stored chats are still
    // being read waits for them.
    void importWhileTheStoredChatsLoadAddsOnlyNewOnes()
    {
        using Kind = ApprovedConversations::Kind;
        ChatStoreFixture f;
        QList<Conversation> stored = RealisticChats::make(2000, 8 * 1024);
        const Conversation fresh = sampleChats(QUuid()).first();
        f.seed(conversationsKey, storeForm(stored));
        // An approval tied to a stored chat's id. It shows at the end whether the import took that
        // chat for a new one.
        f.vm().confirmationGates().approvals().add(Kind::run, stored.first().id);
        // Returns without waiting for the stored chats. The amount of text seeded above keeps the
        // loading busy, and the next check fails if it was over too soon.
        f.restart(false);
        QVERIFY(f.vm().isLoadingConversations());

        const QByteArray file = JsonFields::encodeList(QList<Conversation>{stored.first(), fresh}, DateForm::Iso8601,
                                                       QJsonDocument::Indented);
        // Had the import compared ids with the still empty list, both chats would count as new and
        // this would be 2.
        QCOMPARE(f.import(file).added, 1);
        QVERIFY(!f.vm().isLoadingConversations());
        QCOMPARE(f.vm().conversations(), stored + QList<Conversation>{fresh});
        QVERIFY(f.vm().confirmationGates().approvals().contains(Kind::run, stored.first().id)); // not new: kept
    }

    // A machine with one or two cores has as few threads in the global pool: loading and importing each wait
    // there for their pieces, which must still find threads to run on.
    void importWhileTheStoredChatsLoadFinishesWithOneThread()
    {
        QThreadPool *pool = QThreadPool::globalInstance();
        const int threads = pool->maxThreadCount();
        pool->setMaxThreadCount(1);
        // The pool is shared by the whole process, so the old limit must come back however this
        // slot is left, or later tests would run with one thread.
        const auto restore = qScopeGuard([&] { pool->setMaxThreadCount(threads); });
        // Runs the whole other test under the limit. If a waiting task held the only thread its
        // pieces need, the import would not come to an end.
        importWhileTheStoredChatsLoadAddsOnlyNewOnes();
    }

    void tooLargeAFileIsRefusedBeforeItIsRead()
    {
        ChatStoreFixture f;
        QTemporaryDir folder;
        QFile file(folder.filePath("huge.json"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(ChatsFile::importLimitBytes + 1)); // a sparse file: no data is written
        file.close();
        const ChatsFile::ImportResult result = TaskRunner::run(f.vm().importConversations(file.fileName()));
        // One byte over the limit already reads as 257 MB: the size is rounded up, since rounding
        // to the nearest would say that a 256 MB file exceeds 256 MB.
        QCOMPARE(result.error, "This file is too large to import (257 MB). Files of up to 256 MB can be imported.");
        QCOMPARE(result.added, 0);
        QVERIFY(f.vm().conversations().isEmpty());
        QCOMPARE(f.vm().chatFileProgress(), std::nullopt);
    }

    // Collects the values given to the callback in both directions. They may repeat but not fall,
    // start above 0 and end at exactly 1, and there are more of them than the 20 chats.
    void decodingAndEncodingTellTheirProgress()
    {
        QList<Conversation> chats;
        for (int i = 0; i < 20; ++i)
            chats << sampleChats(QUuid()).first();
        QList<double> encoded, decoded;
        const QByteArray file = ChatsFile::encode(chats, [&](double value) { encoded << value; });
        QCOMPARE(ChatsFile::decode(file, [&](double value) { decoded << value; })->chats, chats);
        for (const QList<double> &steps : {encoded, decoded}) {
            QVERIFY(steps.size() > 20);
            QVERIFY(std::is_sorted(steps.begin(), steps.end()));
            QVERIFY(steps.first() > 0);
            QCOMPARE(steps.last(), 1.0);
        }
    }

    // Tries a second import and an export from inside the first import's progress signal, the one
    // moment when an import is surely under way. Both must come back with the busy message, and
    // the first import must still finish with all its chats.
    void oneImportOrExportRunsAtATime()
    {
        ChatStoreFixture source;
        source.vm().setConversations(sampleChats(QUuid()));
        QTemporaryDir folder;
        const QString path = folder.filePath("chats.json");
        QCOMPARE(TaskRunner::run(source.vm().exportAllConversations(path)), std::nullopt);

        ChatStoreFixture f;
        const QString busy = "Another import or export of chats is still running.";
        QList<QVariant> shown;
        QObject::connect(&f.vm(), &ChatViewModel::chatFileProgressChanged, &f.vm(), [&] {
            shown << f.vm().property("chatFileProgress");
            // Only the first change makes the nested attempts. Later changes, the final one among
            // them, are just recorded, because by then the import may be over and an attempt could
            // succeed.
            if (shown.size() > 1)
                return;
            // The import has just begun: a second import or an export waits for nothing and is refused.
            QCOMPARE(TaskRunner::run(f.vm().importConversations(path)).error, busy);
            QCOMPARE(TaskRunner::run(f.vm().exportAllConversations(folder.filePath("other.json"))), busy);
        });
        QCOMPARE(TaskRunner::run(f.vm().importConversations(path)).added, 2);
        QCOMPARE(f.vm().chatFileProgress(), std::nullopt);
        QCOMPARE(shown.first(), QVariant(0.0));
        QCOMPARE(shown.last(), QVariant()); // undefined once it is over
        // The refused export left no file behind, not even an empty one.
        QVERIFY(!QFile::exists(folder.filePath("other.json")));
        QCOMPARE(f.vm().conversations(), source.vm().conversations());
    }

    // Messages not marked as the user's, tool results included, come under Assistant, and the text
    // goes out unchanged with its think tags. A message without text gets no heading, so "Empty"
    // is reduced to its title line.
    void markdownOfOneChat()
    {
        const QList<Conversation> chats = sampleChats(QUuid());
        QCOMPARE(ChatViewModel::exportConversationMarkdown(chats[0]),
                 QStringLiteral("# Sums\n\n**You**\nWhat is 2+2?\n\n**Assistant**\n<think>easy</think>4\n\n"
                                "**Assistant**\n[Tool results — automated, not written by the user]\n\n### run\n"));
        QCOMPARE(ChatViewModel::exportConversationMarkdown(chats[1]), QStringLiteral("# Empty\n"));
    }

    // The target's folder does not exist. The export must report that rather than create the
    // folder, and must leave no partial file in the parent.
    void aFailedExportIsReported()
    {
        ChatStoreFixture f;
        f.vm().setConversations(sampleChats(QUuid()));
        QTemporaryDir folder;
        const auto error = TaskRunner::run(f.vm().exportAllConversations(folder.filePath("missing/chats.json")));
        QVERIFY(error.has_value() && !error->isEmpty());
        QVERIFY(QDir(folder.path()).isEmpty());
    }
};
OVRI_TEST(ExportTest);

#include "tst_export.moc"

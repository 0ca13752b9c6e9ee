#include "ChatStoreFixture.h"
#include "support/TestMain.h"

#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

QDateTime at(const char *iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

// Chats with whole-second dates (the export keeps whole seconds) and every kind of field.
QList<Conversation> sampleChats(const QUuid &projectId)
{
    ChatMessage question{.content = "What is 2+2?", .isUser = true, .timestamp = at("2024-04-01T09:00:00Z")};
    question.attachments = {MessageAttachment{QUuid::createUuid(), "a.png", AttachmentKind::image, "A-a.png"}};
    ChatMessage answer{.content = "<think>easy</think>4", .timestamp = at("2024-04-01T09:00:03Z"), .modelId = "m",
                       .modelName = "Model", .generationStartTime = at("2024-04-01T09:00:01Z"),
                       .generationEndTime = at("2024-04-01T09:00:03Z"), .generatedTokenCount = 7,
                       .wasColdLoad = true, .coldLoadDurationSeconds = 1.25, .localMemoryBytes = 123456789};
    ChatMessage tools{.content = "[Tool results — automated, not written by the user]\n\n### run", .timestamp = at("2024-04-01T09:00:04Z"),
                      .isToolResult = true};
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

class ExportTest : public QObject {
    Q_OBJECT
private slots:
    void pythonReadsSortedKeysAndIsoDates()
    {
        ChatStoreFixture f;
        f.vm().setConversations(sampleChats(QUuid::createUuid()));
        QTemporaryDir folder;
        const QString path = folder.filePath("chats.json");
        QCOMPARE(f.vm().exportAllConversations(path), std::nullopt);

        QProcess python;
        python.start("python3", {"-c", pythonCheck, path});
        QVERIFY(python.waitForFinished(30000));
        QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
        // 2 chats; objects: 2 chats + 4 messages + 1 attachment.
        QCOMPARE(python.readAllStandardOutput().trimmed(), QByteArray("2 7"));

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(text.contains("\n    ")); // indented
        QCOMPARE(text, *f.vm().exportAllConversationsJSON());
    }

    void exportThenImportGivesEqualChats()
    {
        ChatStoreFixture source;
        const QUuid missingProject = QUuid::createUuid();
        const QList<Conversation> chats = sampleChats(missingProject);
        source.vm().setConversations(chats);
        const QByteArray file = *source.vm().exportAllConversationsJSON();
        QCOMPARE(source.vm().importConversations(file), 0); // all present already

        ChatStoreFixture target;
        QSignalSpy written(&target.vm(), &ChatViewModel::conversationsChanged);
        QCOMPARE(target.vm().importConversations(file), 2);
        QCOMPARE(target.vm().conversations(), chats);
        QCOMPARE(target.vm().conversations().first().projectId, missingProject); // kept as in the file
        QCOMPARE(target.vm().sortedConversations().first().title, QStringLiteral("Empty")); // by updatedAt
        target.restart();
        QCOMPARE(target.vm().conversations(), chats);
        QCOMPARE(target.vm().currentConversationId(), std::nullopt);
    }

    void importMerges_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("added");
        QTest::newRow("one chat object") << "single" << 1;
        QTest::newRow("one new, one present") << "mixed" << 1;
        QTest::newRow("same id twice in the file") << "twice" << 1;
        QTest::newRow("store form with number dates") << "store" << 0;
        QTest::newRow("fractional seconds") << "fraction" << 0;
        QTest::newRow("not JSON") << "garbage" << 0;
        QTest::newRow("array with a broken chat") << "broken" << 0;
    }

    void importMerges()
    {
        QFETCH(QString, form);
        QFETCH(int, added);
        ChatStoreFixture f;
        const QList<Conversation> chats = sampleChats(QUuid::createUuid());
        f.vm().setConversations({chats[0]});
        const Conversation fresh = chats[1];
        QByteArray data;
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
        else
            data = "[" + *ChatViewModel::exportConversationJSON(fresh) + R"(,{"id":"x"}])";

        QCOMPARE(f.vm().importConversations(data), added);
        QCOMPARE(f.vm().conversations().size(), 1 + added);
        if (added)
            QCOMPARE(f.vm().conversations().last(), fresh);
        else
            QCOMPARE(f.stored("tavo_conversations"), QByteArray()); // nothing written
    }

    void markdownOfOneChat()
    {
        const QList<Conversation> chats = sampleChats(QUuid());
        QCOMPARE(ChatViewModel::exportConversationMarkdown(chats[0]),
                 QStringLiteral("# Sums\n\n**You**\nWhat is 2+2?\n\n**Assistant**\n<think>easy</think>4\n\n"
                                "**Assistant**\n[Tool results — automated, not written by the user]\n\n### run\n"));
        QCOMPARE(ChatViewModel::exportConversationMarkdown(chats[1]), QStringLiteral("# Empty\n"));
    }

    void aFailedExportIsReported()
    {
        ChatStoreFixture f;
        f.vm().setConversations(sampleChats(QUuid()));
        QTemporaryDir folder;
        const auto error = f.vm().exportAllConversations(folder.filePath("missing/chats.json"));
        QVERIFY(error.has_value() && !error->isEmpty());
        QVERIFY(QDir(folder.path()).isEmpty());
    }
};
OVRI_TEST(ExportTest);

#include "tst_export.moc"

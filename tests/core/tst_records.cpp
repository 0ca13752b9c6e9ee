#include "core/APIClientError.h"
#include "core/APIModel.h"
#include "core/ChatMessage.h"
#include "core/Conversation.h"
#include "core/Project.h"
#include "core/UuidText.h"
#include "support/TestMain.h"

#include <QJsonDocument>
#include <QSet>
#include <QTest>

namespace {

QDateTime at(const char *iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

// Every field set, with millisecond times, so the store form's precision shows.
ChatMessage fullMessage()
{
    return ChatMessage{
        .id = QUuid::createUuid(),
        .content = QStringLiteral("Hello ✓ — \"quoted\"\nsecond line"),
        .isUser = false,
        .timestamp = at("2024-05-06T07:08:09.123Z"),
        .isError = true,
        .modelId = QStringLiteral("model-a"),
        .modelName = QStringLiteral("Model A"),
        .attachments = {MessageAttachment{QUuid::createUuid(), "photo.png", AttachmentKind::image,
                                          QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + "-photo.png"},
                        MessageAttachment{QUuid::createUuid(), "notes.txt", AttachmentKind::file, "X-notes.txt"}},
        .generationStartTime = at("2024-05-06T07:08:10.001Z"),
        .generationEndTime = at("2024-05-06T07:08:12.999Z"),
        .generatedTokenCount = 9007199254740993, // not representable as a double
        .isToolResult = false,
        .wasColdLoad = true,
        .coldLoadDurationSeconds = 0.0,
        .localMemoryBytes = 17179869184,
        .isGeneratedImage = false,
    };
}

ChatMessage plainMessage()
{
    return ChatMessage{.content = "hi", .isUser = true, .timestamp = at("2024-01-01T00:00:00Z")};
}

template <typename T>
T reencoded(const T &record, DateForm form)
{
    const QByteArray text = QJsonDocument(toJson(record, form)).toJson(QJsonDocument::Compact);
    return fromJson<T>(QJsonDocument::fromJson(text).object(), form);
}

template <typename T>
QString failingKey(const QByteArray &json, DateForm form)
{
    try {
        fromJson<T>(QJsonDocument::fromJson(json).object(), form);
        return QString();
    } catch (const DecodeError &error) {
        return error.key();
    }
}

const QByteArray minimalMessage =
    R"({"id":"%ID%","content":"c","isUser":true,"timestamp":1,"isError":false,"attachments":[],"generatedTokenCount":0%MORE%})";

QByteArray message(const QByteArray &more, const char *id = "5B0D5C2E-8D36-4D8A-9E0D-2F9A1D6C7E11")
{
    return QByteArray(minimalMessage).replace("%ID%", id).replace("%MORE%", more);
}

QByteArray messageWithout(const char *key)
{
    QJsonObject object = QJsonDocument::fromJson(message("")).object();
    object.remove(QLatin1String(key));
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QByteArray conversation(const QByteArray &messages, const QByteArray &more = "")
{
    return R"({"id":"0E5C5E5A-1111-4222-8333-944455556666","title":"t","messages":[)" + messages +
           R"(],"createdAt":0,"updatedAt":2.5,"hasUnread":false)" + more + "}";
}

} // namespace

class RecordsTest : public QObject {
    Q_OBJECT
private slots:
    void roundTripsGiveEqualRecords()
    {
        const Conversation chat{
            .id = QUuid::createUuid(),
            .title = "A chat",
            .messages = {fullMessage(), plainMessage()},
            .createdAt = at("2023-12-31T23:59:59.5Z"),
            .updatedAt = at("2024-05-06T07:08:13.004Z"),
            .hasUnread = true,
            .projectId = QUuid::createUuid(),
            .isPinned = true,
        };
        QCOMPARE(reencoded(chat, DateForm::SecondsSince2001), chat);
        const Conversation bare{QUuid::createUuid(), "", {}, at("2001-01-01T00:00:00Z"), at("1999-02-03T04:05:06Z")};
        QCOMPARE(reencoded(bare, DateForm::SecondsSince2001), bare);

        const Project project{QUuid::createUuid(), "Work", at("2024-02-29T12:00:00.250Z")};
        QCOMPARE(reencoded(project, DateForm::SecondsSince2001), project);

        const APIModelResponse models{{{"a", "A", "image", "premium"}, {"b", std::nullopt, std::nullopt, std::nullopt}}};
        QCOMPARE(reencoded(models, DateForm::SecondsSince2001), models);
    }

    void exportFormRoundTripsWholeSeconds()
    {
        Conversation chat{QUuid::createUuid(), "t", {plainMessage()}, at("2024-03-04T05:06:07Z"),
                          at("2024-03-04T05:06:08Z")};
        chat.messages[0].generationStartTime = at("2024-03-04T05:06:09Z");
        const QJsonObject object = toJson(chat, DateForm::Iso8601);
        QCOMPARE(object.value("createdAt").toString(), QStringLiteral("2024-03-04T05:06:07Z"));
        QCOMPARE(reencoded(chat, DateForm::Iso8601), chat);
    }

    void storeDatesAreSecondsSince2001()
    {
        const Project project{QUuid(), "p", at("2001-01-01T00:00:01.5Z")};
        QCOMPARE(toJson(project).value("createdAt").toDouble(), 1.5);
        QCOMPARE(fromJson<Project>(QJsonObject{{"id", QUuid().toString(QUuid::WithoutBraces)}, {"name", "p"},
                                               {"createdAt", -978307200}})
                     .createdAt,
                 at("1970-01-01T00:00:00Z"));
    }

    // Both forms read the same dates, and a date either could not read is written as the nearest one both
    // can: whatever is written is read back.
    void datesOutsideTheRangeAreWrittenAtItsEnds_data()
    {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QDateTime>("written");
        QTest::newRow("year 9999") << at("9999-12-31T23:59:59Z") << at("5169-11-16T09:46:39Z");
        QTest::newRow("before year 1") << at("0001-01-01T00:00:00Z").addSecs(-1) << at("0001-01-01T00:00:00Z");
        QTest::newRow("unset") << QDateTime() << at("2001-01-01T00:00:00Z");
        QTest::newRow("inside") << at("5169-11-16T09:46:39Z") << at("5169-11-16T09:46:39Z");
    }

    void datesOutsideTheRangeAreWrittenAtItsEnds()
    {
        QFETCH(QDateTime, date);
        QFETCH(QDateTime, written);
        const Project project{QUuid::createUuid(), "p", date};
        for (const DateForm form : {DateForm::SecondsSince2001, DateForm::Iso8601})
            QCOMPARE(reencoded(project, form).createdAt, written);
    }

    void storeDatesOutsideTheRangeAreRefused_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<bool>("read");
        QTest::newRow("first day of year 1") << -63113904000.0 << true;
        QTest::newRow("before year 1") << -63113904001.0 << false;
        QTest::newRow("last second before 10^11") << 99999999999.0 << true;
        QTest::newRow("10^11 seconds") << 1e11 << false;
        QTest::newRow("huge") << 1e300 << false;
    }

    void storeDatesOutsideTheRangeAreRefused()
    {
        QFETCH(double, seconds);
        QFETCH(bool, read);
        const QJsonObject project{{"id", QUuid().toString(QUuid::WithoutBraces)}, {"name", "p"}, {"createdAt", seconds}};
        QCOMPARE(failingKey<Project>(QJsonDocument(project).toJson(), DateForm::SecondsSince2001),
                 read ? QString() : QString("createdAt"));
    }

    void uuidsAreWrittenUpperCaseAndReadInEitherCase()
    {
        ChatMessage lower = fromJson<ChatMessage>(QJsonDocument::fromJson(message("", "5b0d5c2e-8d36-4d8a-9e0d-2f9a1d6c7e11")).object());
        const QString written = toJson(lower).value("id").toString();
        QCOMPARE(written, QStringLiteral("5B0D5C2E-8D36-4D8A-9E0D-2F9A1D6C7E11"));
        QCOMPARE(lower, fromJson<ChatMessage>(QJsonDocument::fromJson(message("")).object()));
    }

    // Exactly the texts Qt's reader takes at the canonical length, as the same UUIDs, read from the text or
    // from its UTF-8 bytes; and written back in upper case as Qt writes them.
    void uuidTextsReadAsQtReadsThem()
    {
        const QString upper = "5B0D5C2E-8D36-4D8A-9E0D-2F9A1D6C7E11";
        const QStringList texts{upper, upper.toLower(), "00000000-0000-0000-0000-000000000000",
                                "FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF", "{5B0D5C2E-8D36-4D8A-9E0D-2F9A1D6C7E1}",
                                "5B0D5C2E-8D36-4D8A-9E0D-2F9A1D6C7E1G", "5B0D5C2E+8D36-4D8A-9E0D-2F9A1D6C7E11",
                                "5B0D5C2E8-D36-4D8A-9E0D-2F9A1D6C7E11", "5B0D5C2E-8D36-4D8A-9E0D-2F9A1D6C7E1",
                                "5B0D5C2E-8D36-4D8A-9E0D-2F9A1D6C7E111", "5B0D5C2E-8D36-4D8A-9E0D-2F9A1D6C7E1\u0661",
                                "5B0D5C2E-8D36-4D8A-9E0D- F9A1D6C7E11", ""};
        for (const QString &text : texts) {
            const QUuid qt = QUuid::fromString(text);
            const bool qtReads = text.size() == 36 && (!qt.isNull() || text == "00000000-0000-0000-0000-000000000000");
            QCOMPARE(UuidText::fromCanonical(text), qtReads ? std::optional(qt) : std::nullopt);
            QCOMPARE(UuidText::fromCanonical(text.toUtf8()), qtReads ? std::optional(qt) : std::nullopt);
            const std::array<char, 36> written = UuidText::upperCanonical(qt);
            QCOMPARE(QLatin1StringView(written.data(), 36), qt.toString(QUuid::WithoutBraces).toUpper());
        }
        QCOMPARE(UuidText::fromCanonical(QByteArray("5B0D5C2E-8D36-4D8A-9E0D-2F9A1D6C7E1\xc3")), std::nullopt);
    }

    void absentOptionalsAreNeverWritten()
    {
        const ChatMessage message = plainMessage();
        const QJsonObject object = toJson(message);
        const QStringList expectedKeys{"attachments", "content", "generatedTokenCount", "id", "isError", "isUser", "timestamp"};
        QCOMPARE(object.keys(), expectedKeys);
        QVERIFY(!QJsonDocument(toJson(APIModel{"x"})).toJson().contains("null"));
        QCOMPARE(reencoded(message, DateForm::SecondsSince2001), message);
    }

    void decoding_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("failingKey"); // empty: decodes

        const int store = int(DateForm::SecondsSince2001);
        const int iso = int(DateForm::Iso8601);
        QTest::newRow("minimal message") << "message" << message("") << store << "";
        QTest::newRow("null optional") << "message" << message(R"(,"isToolResult":null,"modelId":null)") << store << "";
        QTest::newRow("unknown key ignored") << "message" << message(R"(,"mood":"sunny")") << store << "";
        QTest::newRow("no attachments") << "message" << messageWithout("attachments") << store << "attachments";
        QTest::newRow("no token count") << "message" << messageWithout("generatedTokenCount") << store
                                        << "generatedTokenCount";
        QTest::newRow("no id") << "message" << messageWithout("id") << store << "id";
        QTest::newRow("null required") << "message" << message("").replace(R"("content":"c")", R"("content":null)")
                                       << store << "content";
        QTest::newRow("fractional token count")
            << "message" << message("").replace(R"("generatedTokenCount":0)", R"("generatedTokenCount":1.5)") << store
            << "generatedTokenCount";
        QTest::newRow("bool as number") << "message" << message("").replace(R"("isUser":true)", R"("isUser":1)")
                                        << store << "isUser";
        QTest::newRow("wrong optional type") << "message" << message(R"(,"wasColdLoad":"yes")") << store
                                             << "wasColdLoad";
        QTest::newRow("malformed uuid") << "message" << message("", "not-a-uuid") << store << "id";
        QTest::newRow("braced uuid") << "message" << message("", "{5B0D5C2E-8D36-4D8A-9E0D-2F9A1D6C7E}") << store
                                     << "id";
        QTest::newRow("nil uuid") << "message" << message("", "00000000-0000-0000-0000-000000000000") << store << "";
        QTest::newRow("attachment ok")
            << "message"
            << message("").replace(
                   R"("attachments":[])",
                   R"("attachments":[{"id":"5B0D5C2E-8D36-4D8A-9E0D-2F9A1D6C7E11","fileName":"a.png","kind":"image","storedFileName":"X-a.png"}])")
            << store << "";
        QTest::newRow("attachment kind unknown")
            << "message"
            << message("").replace(
                   R"("attachments":[])",
                   R"("attachments":[{"id":"5B0D5C2E-8D36-4D8A-9E0D-2F9A1D6C7E11","fileName":"a","kind":"video","storedFileName":"X"}])")
            << store << "kind";
        QTest::newRow("attachment without stored name")
            << "message"
            << message("").replace(
                   R"("attachments":[])",
                   R"("attachments":[{"id":"5B0D5C2E-8D36-4D8A-9E0D-2F9A1D6C7E11","fileName":"a","kind":"file"}])")
            << store << "storedFileName";
        QTest::newRow("date as text in store") << "message"
                                               << message("").replace(R"("timestamp":1)", R"("timestamp":"1")")
                                               << store << "timestamp";
        QTest::newRow("conversation unfiled, unpinned") << "conversation" << conversation(message("")) << store << "";
        QTest::newRow("conversation with one bad message")
            << "conversation" << conversation(message("") + "," + messageWithout("attachments")) << store
            << "attachments";
        QTest::newRow("conversation null project") << "conversation"
                                                   << conversation("", R"(,"projectId":null,"isPinned":null)")
                                                   << store << "";
        QTest::newRow("conversation bad project") << "conversation" << conversation("", R"(,"projectId":"x")")
                                                  << store << "projectId";
        QTest::newRow("conversation no unread flag")
            << "conversation" << conversation("").replace(R"(,"hasUnread":false)", "") << store << "hasUnread";
        QTest::newRow("message element not an object") << "conversation" << conversation("42") << store
                                                        << "messages";
        QTest::newRow("project") << "project" << QByteArray(R"({"id":"0E5C5E5A-1111-4222-8333-944455556666","name":"n","createdAt":3})") << store << "";
        QTest::newRow("project without name") << "project" << QByteArray(R"({"id":"0E5C5E5A-1111-4222-8333-944455556666","createdAt":3})") << store << "name";
        QTest::newRow("model with only id") << "model" << QByteArray(R"({"id":"m"})") << store << "";
        QTest::newRow("model without id") << "model" << QByteArray(R"({"name":"m"})") << store << "id";
        QTest::newRow("envelope") << "envelope" << QByteArray(R"({"object":"list","data":[{"id":"m","type":"IMAGE"}]})") << store << "";
        QTest::newRow("envelope without data") << "envelope" << QByteArray(R"({"models":[]})") << store << "data";
        QTest::newRow("envelope with bad model") << "envelope" << QByteArray(R"({"data":[{"name":"m"}]})") << store << "id";
        QTest::newRow("iso date") << "project" << QByteArray(R"({"id":"0E5C5E5A-1111-4222-8333-944455556666","name":"n","createdAt":"2024-01-02T03:04:05Z"})") << iso << "";
        QTest::newRow("iso date with offset") << "project" << QByteArray(R"({"id":"0E5C5E5A-1111-4222-8333-944455556666","name":"n","createdAt":"2024-01-02T03:04:05+02:00"})") << iso << "";
        QTest::newRow("iso date with fraction") << "project" << QByteArray(R"({"id":"0E5C5E5A-1111-4222-8333-944455556666","name":"n","createdAt":"2024-01-02T03:04:05.5Z"})") << iso << "createdAt";
        QTest::newRow("iso date without zone") << "project" << QByteArray(R"({"id":"0E5C5E5A-1111-4222-8333-944455556666","name":"n","createdAt":"2024-01-02T03:04:05"})") << iso << "createdAt";
        QTest::newRow("number date in iso form") << "project" << QByteArray(R"({"id":"0E5C5E5A-1111-4222-8333-944455556666","name":"n","createdAt":3})") << iso << "createdAt";
        QTest::newRow("impossible iso date") << "project" << QByteArray(R"({"id":"0E5C5E5A-1111-4222-8333-944455556666","name":"n","createdAt":"2024-02-30T03:04:05Z"})") << iso << "createdAt";
    }

    void decoding()
    {
        QFETCH(QString, record);
        QFETCH(QByteArray, json);
        QFETCH(int, form);
        QFETCH(QString, failingKey);
        QVERIFY2(QJsonDocument::fromJson(json).isObject(), json.constData());
        const auto dateForm = DateForm(form);
        QString failed;
        if (record == "message")
            failed = ::failingKey<ChatMessage>(json, dateForm);
        else if (record == "conversation")
            failed = ::failingKey<Conversation>(json, dateForm);
        else if (record == "project")
            failed = ::failingKey<Project>(json, dateForm);
        else if (record == "model")
            failed = ::failingKey<APIModel>(json, dateForm);
        else
            failed = ::failingKey<APIModelResponse>(json, dateForm);
        QCOMPARE(failed, failingKey);
    }

    void absentAndNullKeysGiveAbsentFields()
    {
        const auto message = fromJson<ChatMessage>(QJsonDocument::fromJson(::message(R"(,"isToolResult":null)")).object());
        QCOMPARE(message.isToolResult, std::nullopt);
        QVERIFY(!message.toolResult());

        const auto chat = fromJson<Conversation>(QJsonDocument::fromJson(conversation("", R"(,"extra":[1,2])")).object());
        QCOMPARE(chat.projectId, std::nullopt);
        QVERIFY(!chat.pinned());

        const auto model = fromJson<APIModel>(QJsonObject{{"id", "m"}});
        QCOMPARE(model, (APIModel{"m", std::nullopt, std::nullopt, std::nullopt}));
    }

    void equalityIsFieldByField()
    {
        ChatMessage a = fullMessage();
        ChatMessage b = a;
        QCOMPARE(a, b);
        a.coldLoadDurationSeconds.reset();
        QVERIFY(a != b); // absent against 0.0
        b = a;
        b.timestamp = b.timestamp.toOffsetFromUtc(3600); // the same instant in another zone
        QCOMPARE(a, b);
    }

    void apiModelHashCoversEveryField()
    {
        const APIModel bare{"m"};
        const APIModel emptyName{"m", QString()};
        const APIModel emptyTier{"m", std::nullopt, std::nullopt, QString()};
        QVERIFY(qHash(bare) != qHash(emptyName));
        QVERIFY(qHash(emptyName) != qHash(emptyTier));
        QCOMPARE(qHash(APIModel{"m", "N"}), qHash(APIModel{"m", "N"}));
        QCOMPARE(std::hash<APIModel>()(bare), qHash(bare));
        const QSet<APIModel> set{bare, emptyName, emptyTier, APIModel{"m"}};
        QCOMPARE(set.size(), 3);
    }

    void apiClientErrorTexts_data()
    {
        const QString hint = QStringLiteral(
            "\n\nThis usually means the provider is having a temporary problem with this model \u2014 not something "
            "on your end. Try again in a moment, or switch to a different model from the menu above.");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::newRow("503") << 503 << "API error (503): busy" + hint;
        QTest::newRow("500") << 500 << "API error (500): busy" + hint;
        QTest::newRow("599") << 599 << "API error (599): busy" + hint;
        QTest::newRow("499") << 499 << "API error (499): busy";
        QTest::newRow("600") << 600 << "API error (600): busy";
        QTest::newRow("401") << 401 << "API error (401): busy";
    }

    void apiClientErrorTexts()
    {
        QFETCH(int, status);
        QFETCH(QString, text);
        const APIClientError error = APIClientError::httpError(status, "busy");
        QCOMPARE(error.text(), text);
        QCOMPARE(QString::fromStdString(error.what()), text);
        QCOMPARE(error.status(), status);
        QCOMPARE(error.kind(), APIClientError::Kind::httpError);
    }

    void otherAPIClientErrors()
    {
        QCOMPARE(APIClientError::unexpectedResponse(QString()).text(), QString());
        QCOMPARE(APIClientError::unexpectedResponse("odd %1 body").text(), QStringLiteral("odd %1 body"));
        QCOMPARE(APIClientError::httpError(404, "no %1 here").text(), QStringLiteral("API error (404): no %1 here"));
        QCOMPARE(APIClientError::emptyResponse().text(),
                 QStringLiteral("The model returned an empty response. Try another model."));
        try {
            throw APIClientError::emptyResponse();
        } catch (const UserFacingError &error) {
            QCOMPARE(error.text(), QStringLiteral("The model returned an empty response. Try another model."));
        }
    }
};
OVRI_TEST(RecordsTest);

#include "tst_records.moc"

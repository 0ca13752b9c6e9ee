/*
 * Holds two routes of IndentedJsonText to Qt's output. One test writes a generic object full of
 * awkward strings, numbers and nesting and sets it against QJsonDocument's indented form. The
 * other writes chats directly and compares that with the object route fed by toJson, which the
 * first test ties to Qt.
 */
#include "core/Conversation.h"
#include "core/IndentedJsonText.h"
#include "support/TestMain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <cmath>
#include <limits>

// The direct writer writes what Qt's indented document holds, byte for byte.
class IndentedJsonTextTest : public QObject {
    Q_OBJECT
private slots:
    void writesAsQtWritesADocument()
    {
        QString everyAscii;
        for (char16_t c = 0; c < 0x80; ++c)
            everyAscii += QChar(c);
        // A high and a low surrogate make one character only as a direct pair. The last string
        // holds a high, a proper pair and a low, so the writer must pair the second and third
        // units and treat the outer two as lone.
        const QString surrogates[] = {QString::fromUtf16(u"\U0001F600 pair"), QString(QChar(0xD83D)) + "a high alone",
                                      "at the end " + QString(QChar(0xD83D)), QString(QChar(0xDE00)) + " a low alone",
                                      QString(QChar(0xD83D)) + QString::fromUtf16(u"\U0001F600") + QString(QChar(0xDE00))};
        QJsonArray texts{everyAscii, QString::fromUtf16(u"é ✓ \u0800 \u07FF \uFFFE \uFFFF \u00A0 /")};
        for (const QString &text : surrogates)
            texts.append(text);
        // The extremes matter here: 9007199254740993 is 2^53 + 1, which a double cannot hold, and
        // NaN and infinity have no JSON number form, so Qt writes null for them.
        const QJsonArray numbers{0, -0.0, 1.25, 0.1, 1.0 / 3, 1e300, -1e-300, 5e-324, 725875200.0, 1e21, 123456789012.0,
                                 std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min(),
                                 qint64(9007199254740993), std::nan(""), std::numeric_limits<double>::infinity()};
        const QJsonObject document{
            {"texts", texts},
            {"numbers", numbers},
            {"literals", QJsonArray{true, false, QJsonValue::Null}},
            {"empty", QJsonObject{{"array", QJsonArray()}, {"object", QJsonObject()}}},
            {"nested", QJsonArray{QJsonArray{QJsonArray{QJsonObject{{"deep", 1}}}}, QJsonObject{{"a", QJsonArray{}}}}},
            {QString("key \"with\" \\ escapes\n") + QChar(0xD800), "value"},
        };
        QByteArray written;
        IndentedJsonText::append(written, document, 0);
        // append leaves out the final line break that toJson adds.
        QCOMPARE(written + "\n", QJsonDocument(document).toJson(QJsonDocument::Indented));

        // Deeper in: as the same value stands inside Qt's document two steps in.
        QByteArray inner;
        IndentedJsonText::append(inner, document, 2);
        const QByteArray wrapped = QJsonDocument(QJsonArray{QJsonArray{document}}).toJson(QJsonDocument::Indented);
        // Two steps of four spaces make the 8 before the value. They are written here because
        // append indents the lines after the first but leaves the first to its caller.
        QCOMPARE("[\n    [\n        " + inner + "\n    ]\n]\n", wrapped);
    }

    // A record written field by field is its object as written above, in both date forms and at any depth:
    // every key in its place, absent optionals left out, numbers in Qt's integer or double form.
    void recordsWriteAsTheirObjects()
    {
        const auto at = [](qint64 seconds) { return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC); };
        ChatMessage everything{.content = "Line\n\"quoted\" \u00e9 \U0001F600", .isUser = true, .timestamp = at(1700000000),
                               .isError = true, .modelId = "m", .modelName = "Model \u2713",
                               .generationStartTime = at(1700000001), .generationEndTime = at(1700000003).addMSecs(250),
                               .generatedTokenCount = 9007199254740993, .isToolResult = false, .wasColdLoad = true,
                               .coldLoadDurationSeconds = 1.25, .localMemoryBytes = 123456789, .isGeneratedImage = true};
        everything.attachments = {MessageAttachment{QUuid::createUuid(), "a \"b\".png", AttachmentKind::image, "A-a.png"},
                                  MessageAttachment{QUuid::createUuid(), "c.txt", AttachmentKind::file, "C-c.txt"}};
        // The optionals are left unset and the date is invalid, so both routes must also agree on
        // how to write a message with almost nothing in it.
        const ChatMessage bare{.content = "", .timestamp = QDateTime()};
        const Conversation chats[] = {
            Conversation{QUuid::createUuid(), "Sums \t", {everything, bare}, at(-62135596800), at(1700000004), true,
                         QUuid::createUuid(), false},
            Conversation{QUuid(), "", {}, at(0), QDateTime()},
        };
        for (const DateForm form : {DateForm::SecondsSince2001, DateForm::Iso8601}) {
            for (const Conversation &chat : chats) {
                for (const int depth : {0, 2}) {
                    // The text already in the buffer must survive, since append adds to it. Two
                    // date forms, two chats and two depths give 8 comparisons.
                    QByteArray direct = "start ", viaObject = "start ";
                    IndentedJsonText::append(direct, chat, form, depth);
                    IndentedJsonText::append(viaObject, toJson(chat, form), depth);
                    QCOMPARE(direct, viaObject);
                }
            }
        }
    }
};

OVRI_TEST(IndentedJsonTextTest);
#include "tst_indentedjsontext.moc"

/*
 * Holds the in-place JSON reader to the answers of Qt's parser. For the main check an input is
 * read both ways, then both results are walked along a fixed list of paths and compared accessor
 * by accessor; the first path where they part is returned, or an empty string. A table of cases
 * and a seeded random mangler feed this check. Two other tests state their expected values
 * outright: which strings offer their raw bytes, and how a byte order mark is treated.
 */
#include "core/InPlaceJson.h"
#include "support/QtJsonReading.h"
#include "support/TestMain.h"

#include <QJsonArray>
#include <QRandomGenerator>
#include <QTest>
#include <variant>

namespace {

// Steps from the root to one value: member names and element indexes.
using Path = QList<std::variant<const char *, int>>;

// A given input has few of these paths. The others matter too: a missing member, an index into an
// object or a step below a string must come out as the same nothing that Qt gives. The empty path
// compares the root itself.
const QList<Path> paths{
    {},
    {"type"},
    {"text"},
    {"error"},
    {"delta"},
    {"delta", "text"},
    {"choices"},
    {"choices", 0},
    {"choices", 1},
    {"choices", 0, "delta"},
    {"choices", 0, "delta", "content"},
    {"choices", 0, "delta", "reasoning_content"},
    {"choices", 0, "delta", "tool_calls"},
    {"candidates", 0, "content", "parts", 0, "text"},
    {0},
    {1, "a"},
    {"n"},
    {"m"},
    {"big"},
    {"e"},
};

// Both readings agree along every path; the first difference otherwise.
QString firstDifference(const QByteArray &bytes)
{
    const InPlaceJson json(bytes, InPlaceJson::InvalidUtf8::Replace);
    const QJsonValue expectedRoot = qtJsonRoot(bytes, true);
    for (const Path &path : paths) {
        InPlaceJsonValue ours = json.root();
        QJsonValue theirs = expectedRoot;
        // Grows with the walk, so a mismatch on the path choices, 0, delta is reported as
        // root.choices[0].delta.
        QString where = "root";
        for (const auto &step : path) {
            if (const auto *key = std::get_if<const char *>(&step)) {
                ours = ours[QLatin1StringView(*key)];
                // On a value that is no object, toObject() gives an empty one and the lookup an
                // undefined value, so the walk goes on without a check. An array index past the
                // end does the same.
                theirs = theirs.toObject().value(QLatin1StringView(*key));
                where += QStringLiteral(".%1").arg(*key);
            } else {
                ours = ours.at(std::get<int>(step));
                theirs = theirs.toArray().at(std::get<int>(step));
                where += QStringLiteral("[%1]").arg(std::get<int>(step));
            }
        }
        // Empty for a value that is no array, which makes all_of true below, so
        // everyElementIsObject must also hold for non-arrays.
        const QJsonArray elements = theirs.toArray();
        // plainTextBytes may be absent even for a string, but when present it must decode to Qt's
        // text. The 7 is the fallback of toInteger, so both sides must resort to it for the same
        // values: 1.5e3 gives 1500, while 2.5e-1 is not whole and gives 7.
        const bool same = ours.isObject() == theirs.isObject() && ours.isArray() == theirs.isArray()
                          && ours.isString() == theirs.isString()
                          && ours.string() == (theirs.isString() ? std::optional(theirs.toString()) : std::nullopt)
                          && (!ours.plainTextBytes() || QString::fromUtf8(*ours.plainTextBytes()) == theirs.toString())
                          && ours.isEmptyArray() == (theirs.isArray() && elements.isEmpty())
                          && ours.everyElementIsObject()
                                 == std::all_of(elements.begin(), elements.end(), [](const QJsonValue &v) { return v.isObject(); })
                          && ours.toObject() == theirs.toObject()
                          && ours.isDouble() == theirs.isDouble() && ours.toDouble() == theirs.toDouble()
                          && ours.toInteger(7) == theirs.toInteger(7)
                          && (ours == QLatin1StringView("x")) == (theirs.isString() && theirs.toString() == QLatin1StringView("x"));
        if (!same)
            return where;
    }
    return QString();
}

} // namespace

class InPlaceJsonTest : public QObject {
    Q_OBJECT
private slots:
    void readsAsQtReads_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The numbers probe the limits: 18446744073709551616 is 2^64 and so beyond 64 bits, 1e400
        // is too large for a double and 1e-400 too small. The last case passes its length of 21,
        // without which it would end at the NUL.
        const QList<QByteArray> cases{
            R"({"type":"content_block_delta","index":0,"delta":{"type":"text_delta","text":"Hi there"}})",
            "{\"choices\":[{\"index\":0,\"delta\":{\"content\":\"a\\\"b\\\\c\\/d\\n\\t\\u00e9\\u4e2d\\u0000\"},\"finish_reason\":null}]}",
            R"({"choices":[{"delta":{"content":"x"}},1]})",
            R"({"choices":[]})",
            R"({"choices":{"0":1}})",
            R"({"type":"x","type":"y","text":"first","text":"last"})",
            R"({"delta":{"text":1.5},"n":-0,"m":123456789012345,"big":1234567890123456,"e":1e5,"f":1.,"g":.5})",
            R"({"n":7.258752e+08,"m":-1E-3,"big":9007199254740993,"e":0.1000000000000000055511151231257827})",
            R"({"n":18446744073709551616,"m":-9223372036854775808,"big":9223372036854775807,"e":1e19})",
            R"({"n":1e400,"m":1})",
            R"({"n":1e-400,"m":1})",
            R"({"n":4.0e0,"m":12e,"big":1e+})",
            R"({"n":1.5e3,"m":-0.0,"big":0e5,"e":2.5e-1})",
            "{\"text\":\"\\ud83d\\ude00\",\"type\":\"\\ud800\"}",
            "{\"text\":\"\\x\",\"type\":\"\\u12\"}",
            "{\"t\\u0065xt\":\"escaped key\",\"type\":\"x\"}",
            "{\"text\":\"caf\xc3\xa9 \xf0\x9f\x91\x8d\"}",
            "{\"text\":\"bad \xff byte\",\"type\":\"x\"}",
            "{\"text\":\"cut \xc3\"}",
            "{\"text\":\"control \x01 char\"}",
            "\xef\xbb\xbf{\"text\":\"after a byte order mark\"}",
            " \t\r\n{ \"text\" : \"spaced\" , \"type\" : \"x\" } \n",
            R"({"text":"x"} trailing)",
            R"({"text":"x",})",
            R"({"text":tru})",
            R"({"text":true,"type":false,"delta":null})",
            R"([{"a":1},{"a":"x"}])",
            R"("just a string")",
            R"(42)",
            "",
            R"({"error":{"message":"Overloaded","code":529}})",
            QByteArray(200, '[') + QByteArray(200, ']'),
            QByteArray("{\"text\":\"nul\0inside\"}", 21),
        };
        // The start of the input serves as the row's name, encoded so that control and non-ASCII
        // bytes do not reach the log raw.
        for (const QByteArray &bytes : cases)
            QTest::newRow(bytes.left(40).toPercentEncoding(" {}[]\":,").constData()) << bytes;
    }

    void readsAsQtReads()
    {
        QFETCH(QByteArray, bytes);
        QCOMPARE(firstDifference(bytes), QString());
    }

    // Only a string without escapes offers its bytes as its text.
    void plainTextBytesAreThoseOfUnescapedStrings()
    {
        const InPlaceJson json("{\"plain\":\"caf\xc3\xa9\",\"escaped\":\"caf\\u00e9\",\"number\":1,\"empty\":\"\"}",
                               InPlaceJson::InvalidUtf8::Refuse);
        const InPlaceJsonValue root = json.root();
        QVERIFY(root[QLatin1StringView("plain")].plainTextBytes() == QByteArrayView("caf\xc3\xa9"));
        // An empty string still offers bytes, a view of length 0, which differs from offering
        // none.
        QVERIFY(root[QLatin1StringView("empty")].plainTextBytes() == QByteArrayView(""));
        // The text is the same as that of "plain", but its bytes hold the escape and not the
        // character.
        QVERIFY(!root[QLatin1StringView("escaped")].plainTextBytes());
        QVERIFY(!root[QLatin1StringView("number")].plainTextBytes());
        QVERIFY(!root[QLatin1StringView("missing")].plainTextBytes());
        // A value made from a QJsonValue offers none either, though this text has no escapes.
        QVERIFY(!InPlaceJsonValue(QJsonValue("qt")).plainTextBytes());
    }

    // A byte order mark that begins a text is a character of it, in place, through Qt's parser and in
    // either mode; outside a text it is no JSON.
    void aTextKeepsTheByteOrderMarkItBeginsWith_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        // U+FEFF, whose UTF-8 form is the three bytes ef bb bf in the rows below.
        const QString mark(QChar(0xFEFF));
        QTest::newRow("plain text") << QByteArray("{\"text\":\"\xef\xbb\xbfmarked\"}") << mark + "marked";
        QTest::newRow("two marks") << QByteArray("{\"text\":\"\xef\xbb\xbf\xef\xbb\xbfx\"}") << mark + mark + "x";
        QTest::newRow("only the mark") << QByteArray("{\"text\":\"\xef\xbb\xbf\"}") << mark;
        // The literal is split because the a would otherwise count as another hex digit after
        // \xbf.
        QTest::newRow("with an escape") << QByteArray("{\"text\":\"\xef\xbb\xbf" "a\\nb\"}") << mark + "a\nb";
        QTest::newRow("after an escaped quote") << QByteArray("{\"text\":\"\\\"\xef\xbb\xbf\"}") << "\"" + mark;
        QTest::newRow("escaped") << QByteArray("{\"text\":\"\\ufeffx\"}") << mark + "x";
        QTest::newRow("before the document") << QByteArray("\xef\xbb\xbf{\"text\":\"x\"}") << QStringLiteral("x");
        QTest::newRow("not UTF-8 elsewhere") << QByteArray("{\"text\":\"\xef\xbb\xbfx\",\"type\":\"\xff\"}") << mark + "x";
        // The empty text stands for an input that must be refused as a whole.
        QTest::newRow("between values") << QByteArray("{\"text\":\"x\"\xef\xbb\xbf}") << QString();
    }
    void aTextKeepsTheByteOrderMarkItBeginsWith()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        // The row holding the byte ff is the one read with Replace; the rest use Refuse, so both
        // modes are covered.
        const bool replaced = bytes.contains('\xff');
        const InPlaceJson json(bytes, replaced ? InPlaceJson::InvalidUtf8::Replace : InPlaceJson::InvalidUtf8::Refuse);
        QCOMPARE(json.root()[QLatin1StringView("text")].toString(), text);
        // An undefined root and an empty expected text must go together. A row that expects a real
        // empty text would therefore fail here.
        QCOMPARE(json.root().isUndefined(), text.isEmpty());
        if (!replaced)
            QCOMPARE(qtJsonDocument(bytes).object().value(u"text").toString(), text);
    }

    // Events with bytes changed at random, drawn mostly from what matters to JSON.
    void mangledEventsReadAsQtReads()
    {
        const QList<QByteArray> events{
            "{\"type\":\"content_block_delta\",\"index\":0,\"delta\":{\"type\":\"text_delta\",\"text\":\"Hi \\u00e9 there\"}}",
            "{\"id\":\"c1\",\"choices\":[{\"index\":0,\"delta\":{\"content\":\"a\\nb\",\"reasoning_content\":\"r\"},\"finish_reason\":null}]}",
            "{\"candidates\":[{\"content\":{\"parts\":[{\"text\":\"Gem\\\"ini\"}],\"role\":\"model\"}}]}",
            "{\"n\":7.258752e+08,\"m\":-12.5E-3,\"big\":9007199254740993,\"e\":0.125}",
        };
        const QByteArray alphabet = "{}[]\":,\\ \t.-+eE0123456789u\x01\x7f\xc3\xa9\xff\xed\xa0\x80";
        // The seed is fixed, so the same 20000 inputs come up on each run.
        QRandomGenerator random(29);
        for (int round = 0; round < 20000; ++round) {
            QByteArray bytes = events[random.bounded(int(events.size()))];
            for (int edits = 1 + random.bounded(3); edits > 0; --edits) {
                // One past the last byte is allowed so that an insertion can append; the other two
                // edits skip that position.
                const int at = random.bounded(int(bytes.size()) + 1);
                const char c = alphabet[random.bounded(int(alphabet.size()))];
                switch (random.bounded(3)) {
                case 0: bytes.insert(at, c); break;
                case 1: if (at < bytes.size()) bytes.remove(at, 1); break;
                default: if (at < bytes.size()) bytes[at] = c; break;
                }
            }
            const QString where = firstDifference(bytes);
            if (!where.isEmpty())
                QFAIL(qPrintable(where + " differs for " + QString::fromLatin1(bytes.toPercentEncoding(" {}[]\":,"))));
        }
    }
};
OVRI_TEST(InPlaceJsonTest);

#include "tst_inplacejson.moc"

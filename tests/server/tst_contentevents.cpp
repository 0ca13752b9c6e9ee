/*
 * Compares two routes to one streamed chunk, ContentEvents appending to a buffer and contentChunk
 * framed by event, over text that needs escaping, non-ASCII text and broken surrogate pairs.
 */
#include "server/CompletionDocuments.h"
#include "support/TestMain.h"

#include <QTest>

using CompletionDocuments::ReplyIdentity;

// The streamed content events are written by hand; the client must read the very bytes a JSON document
// of the chunk gives.
class ContentEventsTest : public QObject {
    Q_OBJECT

private slots:
    void eventsEqualTheDocumentsBytes_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("text");
        // Takes in the control characters, the quote and the backslash, which JSON requires to be
        // escaped.
        QString everyAscii;
        for (char16_t unit = 0; unit < 0x80; ++unit)
            everyAscii += QChar(unit);
        QTest::newRow("plain") << "gpt-x" << "Hello, world";
        QTest::newRow("every ASCII unit") << "gpt-x" << everyAscii;
        QTest::newRow("two, three and four UTF-8 bytes") << "gpt-x" << QString::fromUtf8("é € 😀 \u2028 \uFEFF \uFFFF");
        QTest::newRow("lone surrogates") << "gpt-x" << (QString(QChar(0xD83D)) + "x" + QChar(0xDE00) + QChar(0xD800));
        QTest::newRow("empty text") << "gpt-x" << QString();
        // This name contains the characters of an empty content field, so text placed by searching
        // for that field could land in the model instead.
        QTest::newRow("model holding an empty content") << R"(m"content":""\)" << "a\"b";
    }

    void eventsEqualTheDocumentsBytes()
    {
        QFETCH(QString, model);
        QFETCH(QString, text);
        const ReplyIdentity reply = ReplyIdentity::make(model);
        // Bytes already in the buffer must survive, since append adds after them.
        QByteArray events = "before";
        CompletionDocuments::ContentEvents(reply).append(events, text);
        QCOMPARE(events, "before" + CompletionDocuments::event(CompletionDocuments::contentChunk(reply, text)));
    }
};
OVRI_TEST(ContentEventsTest);

#include "tst_contentevents.moc"

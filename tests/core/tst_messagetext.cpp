/*
 * Checks that a message text survives compression unchanged. Compression is a request: a text that
 * is short, does not shrink or cannot pass through UTF-8 stays plain, and its content and
 * comparisons are the same in either form. The list helpers do this for whole lists and hand back
 * the same shared list when no message needs a change.
 */
#include "core/ChatMessage.h"
#include "support/TestMain.h"

#include <QTest>

class MessageTextTest : public QObject {
    Q_OBJECT
private slots:
    void keepsEveryTextExactly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("compresses");
        const QString prose = QStringLiteral("Some **bold** words and a `span`, then a list:\n- one\n- two\n");
        QTest::addRow("long prose") << prose.repeated(20) << true;
        QTest::addRow("emoji, accents and right-to-left words")
            << QStringLiteral("😀 café naïve שלום עולם 🇫🇷 e\u0301 ").repeated(30) << true;
        QTest::addRow("CJK") << QStringLiteral("長い返事の文章です。").repeated(40) << true;
        // Text with NULs has to be handled by length; read as a C string it would end at the first
        // one.
        QTest::addRow("NUL characters") << QString(300, QChar(0)) << true;
        // A UTF-8 decoder may swallow a leading U+FEFF as a mark; here it is part of the text and
        // must come back.
        QTest::addRow("byte order mark first") << QChar(0xFEFF) + prose.repeated(10) << true;
        QTest::addRow("only byte order marks") << QString(300, QChar(0xFEFF)) << true;
        QTest::addRow("NUL first") << QChar(0) + prose.repeated(10) << true;
        // UTF-8 cannot carry half a surrogate pair: such a text stays as it is.
        QTest::addRow("lone surrogate") << prose.repeated(10) + QChar(0xD800) << false;
        QTest::addRow("short") << QStringLiteral("Hello there, how are you?") << false;
        QTest::addRow("empty") << QString() << false;
        // Text that does not compress (random letters) stays as it is.
        QString random;
        // 7919 and 20000 share no factor, so the 400 characters all differ: 0x4E00 for i = 0, 7919
        // further for i = 1, 3757 further for i = 3. They stay within 0x4E00 to 0x9C1F, below the
        // surrogates, and take three bytes each in UTF-8 against two in UTF-16.
        for (int i = 0; i < 400; ++i)
            random += QChar(0x4E00 + (i * 7919) % 20000);
        QTest::addRow("incompressible") << random << false;
    }
    void keepsEveryTextExactly()
    {
        QFETCH(QString, text);
        QFETCH(bool, compresses);
        const MessageText plain(text);
        const MessageText compressed = plain.compressed();
        QCOMPARE(compressed.isCompressed(), compresses);
        QCOMPARE(compressed.text(), text);
        QCOMPARE(compressed.isEmpty(), text.isEmpty());
        // Equality goes by the characters and not by the form, so it is tried in both directions.
        QVERIFY(compressed == plain);
        QVERIFY(plain == compressed);
        QVERIFY(compressed == plain.compressed());
        QCOMPARE(compressed.plain().isCompressed(), false);
        QCOMPARE(compressed.plain().text(), text);
        // Compressing again keeps what is there.
        QCOMPARE(compressed.compressed().isCompressed(), compresses);
        // Any change is seen, whichever form each side has.
        const MessageText changed = MessageText(text + QLatin1Char('.')).compressed();
        QVERIFY(!(changed == compressed));
        QVERIFY(!(changed == plain));
        QVERIFY(!(MessageText(text + QLatin1Char('.')) == compressed));
    }

    void growsAfterBeingCompressed()
    {
        const QString start = QStringLiteral("The first part of a reply that was compressed. ").repeated(10);
        MessageText text = MessageText(start).compressed();
        QVERIFY(text.isCompressed());
        // Appending turns the text back into plain form; to have it compressed again, a caller
        // must call compressed() once more.
        text.append(u"And more.");
        QVERIFY(!text.isCompressed());
        QCOMPARE(text.text(), start + QStringLiteral("And more."));
    }

    void listsChangeOnlyWhatNeedsIt()
    {
        const QList<ChatMessage> messages{
            ChatMessage{.content = QStringLiteral("A short question?"), .isUser = true},
            ChatMessage{.content = QStringLiteral("A long answer, line after line.\n").repeated(20)},
        };
        const QList<ChatMessage> compressed = withCompressedText(messages);
        // Holds although the second message changed its form, since that does not count in a
        // comparison.
        QCOMPARE(compressed, messages);
        QVERIFY(!compressed.at(0).content.isCompressed());
        QVERIFY(compressed.at(1).content.isCompressed());
        // Nothing left to change: the same list, shared.
        QVERIFY(withCompressedText(compressed).isSharedWith(compressed));
        QVERIFY(withPlainText(messages).isSharedWith(messages));
        const QList<ChatMessage> plain = withPlainText(compressed);
        QVERIFY(!plain.at(1).content.isCompressed());
        QCOMPARE(plain, messages);
    }
};

OVRI_TEST(MessageTextTest);
#include "tst_messagetext.moc"

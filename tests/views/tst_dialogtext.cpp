/*
 * Checks the plain text functions behind the dialogs without opening any of them. Typed names are
 * judged after trimming, against the stored title or simply for being non-empty, and tool-call
 * arguments are laid out as indented JSON where they can be. The data tables carry the edge cases,
 * and each test function makes a single comparison per row.
 */
#include "support/TestMain.h"
#include "views/window/dialogs/DialogText.h"

#include <QTest>

// What the dialogs accept as typed text, and the tool-call arguments as the confirmation shows them.
class DialogTextTest : public QObject {
    Q_OBJECT
private slots:
    void renameNeedsAChangedNonEmptyName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("untouched") << "Trip plans" << "Trip plans" << false;
        QTest::newRow("spaces around the same title") << "  Trip plans \n" << "Trip plans" << false;
        QTest::newRow("only spaces and line breaks") << " \n\t " << "Trip plans" << false;
        QTest::newRow("empty") << "" << "Trip plans" << false;
        QTest::newRow("case changed") << "trip plans" << "Trip plans" << true;
        // The spaces are ignored and "Holiday" is left, which differs from the stored title.
        QTest::newRow("new title") << "  Holiday  " << "Trip plans" << true;
        // The stored title is compared as stored: trimmed text never equals a title with spaces at its ends.
        QTest::newRow("stored with spaces") << "Trip" << " Trip " << true;
    }

    void renameNeedsAChangedNonEmptyName()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(bool, accepted);
        QCOMPARE(DialogText::canRename(typed, stored), accepted);
    }

    void createNeedsTextLeftAfterTrimming()
    {
        QVERIFY(!DialogText::canCreate(""));
        QVERIFY(!DialogText::canCreate("  \n "));
        QVERIFY(DialogText::canCreate(" a "));
        // Tabs and line feeds at the ends go as well as spaces.
        QCOMPARE(DialogText::trimmed("\n  Garden \t"), "Garden");
    }

    void argumentsShowPrettyWithSortedKeys_data()
    {
        QTest::addColumn<QString>("arguments");
        QTest::addColumn<QString>("shown");
        QTest::newRow("empty text") << "" << "(no arguments)";
        // An empty object is still valid JSON and prints as two lines; the "(no arguments)" note
        // is kept for empty text.
        QTest::newRow("empty object") << "{}" << "{\n}";
        // Sorting applies to the keys of nested objects too, whereas the array [2, "x"] keeps its
        // order, since position matters there.
        QTest::newRow("keys sorted at every level")
            << "{\"b\":1,\"a\":{\"z\":true,\"c\":[2,\"x\"]}}"
            << "{\n    \"a\": {\n        \"c\": [\n            2,\n            \"x\"\n        ],\n        \"z\": true\n    },\n    \"b\": 1\n}";
        QTest::newRow("array") << "[{\"y\":1,\"x\":2}]" << "[\n    {\n        \"x\": 2,\n        \"y\": 1\n    }\n]";
        QTest::newRow("non-ASCII kept") << "{\"q\":\"café ☕\"}" << "{\n    \"q\": \"café ☕\"\n}";
        // Text that doesn't parse is shown exactly as it came, so the user still sees what the
        // call contains.
        QTest::newRow("truncated object") << "{\"query\": \"wea" << "{\"query\": \"wea";
        QTest::newRow("plain words") << "find the weather" << "find the weather";
        // A bare number or string has no keys to sort and nothing to indent, and it comes back
        // unchanged, quotes included.
        QTest::newRow("bare number") << "42" << "42";
        QTest::newRow("bare string") << "\"text\"" << "\"text\"";
    }

    void argumentsShowPrettyWithSortedKeys()
    {
        QFETCH(QString, arguments);
        QFETCH(QString, shown);
        QCOMPARE(DialogText::prettyArguments(arguments), shown);
    }
};
OVRI_TEST(DialogTextTest);

#include "tst_dialogtext.moc"

/*
 * Checks the rewording of texts written for a Mac into Linux terms: programs, keys, folders and
 * the computer itself. Each row gives a text and what localized() must return, including some that
 * have to come back untouched.
 */
#include "core/PlatformTerms.h"
#include "support/TestMain.h"

#include <QTest>

class PlatformTermsTest : public QObject {
    Q_OBJECT
private slots:
    void saysTheLinuxWords_data()
    {
        QTest::addColumn<QString>("designed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("file manager") << "Reveal in Finder: " << "Reveal in Files: ";
        QTest::newRow("the computer") << "Ollama isn't on this Mac yet." << "Ollama isn't on this computer yet.";
        QTest::newRow("possessive") << "your Mac's memory" << "your computer's memory";
        QTest::newRow("shortcut") << "⌘K" << "Ctrl+K";
        // Each modifier sign becomes a name followed by a plus, in the order given.
        QTest::newRow("shortcut with modifiers") << "⌘⇧N" << "Ctrl+Shift+N";
        QTest::newRow("option key") << "hold Option" << "hold Alt";
        QTest::newRow("browser") << "Application name to quit, e.g. \"Safari\"." << "Application name to quit, e.g. \"Firefox\".";
        QTest::newRow("home folder") << "e.g. /Users/you/Downloads. ~ is expanded." << "e.g. /home/you/Downloads. ~ is expanded.";
        QTest::newRow("a folder that only ends in Users") << "/srv/Users/x" << "/srv/Users/x";
        // Terms count only as whole words: "Finders" stays, while "Mac's" above changes because
        // the apostrophe ends the word.
        QTest::newRow("words that only contain a term") << "Machine, Optional, Macintosh, Finders"
                                                        << "Machine, Optional, Macintosh, Finders";
        QTest::newRow("nothing to change") << "New Chat" << "New Chat";
    }
    void saysTheLinuxWords()
    {
        QFETCH(QString, designed);
        QFETCH(QString, shown);
        QCOMPARE(PlatformTerms::localized(designed), shown);
    }
};
OVRI_TEST(PlatformTermsTest);

#include "tst_platformterms.moc"

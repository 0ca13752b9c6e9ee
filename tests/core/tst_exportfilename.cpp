/*
 * Pins down how a chat title becomes a file name: slashes turn into dashes, leading dots and
 * control characters go, and a title with nothing left becomes "chat". The limit of 200 counts the
 * UTF-8 bytes of the name without its extension.
 */
#include "core/ExportFileName.h"
#include "support/TestMain.h"

#include <QTest>

// The name a chat's export is offered under: one file-name component made from its title.
class ExportFileNameTest : public QObject {
    Q_OBJECT
private slots:
    void titleBecomesOneComponent_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "Trip plans" << "Trip plans.md";
        QTest::newRow("slashes") << "a/b\\c" << "a-b-c.md";
        // With dashes for slashes this is ..-..-etc-passwd, which loses its leading dots.
        QTest::newRow("parent folder") << "../../etc/passwd" << "-..-etc-passwd.md";
        QTest::newRow("hidden file") << "...secret" << "secret.md";
        QTest::newRow("control characters and NUL") << QString("line\none\ttab") + QChar(0) + "\x7f!" << "lineonetab!.md";
        QTest::newRow("blank") << "   " << "chat.md";
        QTest::newRow("only dots") << ".." << "chat.md";
        QTest::newRow("empty") << "" << "chat.md";
        QTest::newRow("non-Latin kept") << QString::fromUtf8("Планы на лето 🌞") << QString::fromUtf8("Планы на лето 🌞.md");
    }

    void titleBecomesOneComponent()
    {
        QFETCH(QString, title);
        QFETCH(QString, name);
        QCOMPARE(ExportFileName::suggested(title, "md"), name);
    }

    void longTitlesAreCutBetweenCharactersWithin200Bytes()
    {
        // 97 two-byte letters (194 bytes), then a family emoji of 18 bytes that would cross the limit.
        const QString letters(97, QChar(0x00E9));
        const QString family = QString::fromUtf8("👨‍👩‍👧");
        // 194 + 18 is over 200, so the emoji goes whole. The tail goes too, though its 4 bytes
        // would fit: the title is cut, not thinned out.
        QCOMPARE(ExportFileName::suggested(letters + family + "tail", "json"), letters + ".json");
        // The extension comes on top of the 200.
        QCOMPARE(ExportFileName::suggested(QString(300, 'x'), "md"), QString(200, 'x') + ".md");
    }
};

OVRI_TEST(ExportFileNameTest);
#include "tst_exportfilename.moc"

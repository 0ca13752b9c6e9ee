#include "core/QuotedAddress.h"
#include "support/TestMain.h"

#include <QTest>

class QuotedAddressTest : public QObject {
    Q_OBJECT
private slots:
    void addressesAreQuotedWithoutSecrets_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("quoted");
        QTest::newRow("plain") << "https://api.example.com/v1" << "https://api.example.com/v1";
        QTest::newRow("query") << "https://api.example.com/v1?key=sk-1" << "https://api.example.com/v1";
        QTest::newRow("password") << "https://user:sk-1@api.example.com/v1" << "https://api.example.com/v1";
        QTest::newRow("key as user") << "http://sk-1@bad host" << "http://bad host";
        QTest::newRow("password with a slash") << "https://user:pa/ss@api.example.com/v1" << "https://api.example.com/v1";
        QTest::newRow("password with a hash") << "https://user:pa#ss@api.example.com/v1" << "https://api.example.com/v1";
        QTest::newRow("password with a question mark") << "https://user:pa?ss@api.example.com/v1" << "https://api.example.com/v1";
        QTest::newRow("password of digits and a slash") << "https://user:12/34@api.example.com/v1" << "https://api.example.com/v1";
        QTest::newRow("password with all of them")
            << "https://user:a/b#c?d@e@api.example.com/v1?key=sk-1" << "https://api.example.com/v1";
        QTest::newRow("@ in the path stays") << "https://host/v1/@me" << "https://host/v1/@me";
        QTest::newRow("@ in the path of a bracketed address stays") << "http://[::1]:8080/v1/@me" << "http://[::1]:8080/v1/@me";
        QTest::newRow("no authority") << "not a url @ all" << "not a url @ all";
        QTest::newRow("empty") << "" << "";
    }
    void addressesAreQuotedWithoutSecrets()
    {
        QFETCH(QString, typed);
        QFETCH(QString, quoted);
        QCOMPARE(QuotedAddress::of(typed), quoted);
    }

    void addressesInATextLoseTheirSecrets()
    {
        const QUrl url("https://user:sk-pass@api.example.com/v1/chat?key=sk-query");
        QCOMPARE(QuotedAddress::in("Error transferring " + url.toString() + " - server replied: Bad Gateway", url),
                 "Error transferring https://api.example.com/v1/chat - server replied: Bad Gateway");
        QCOMPARE(QuotedAddress::in("at " + url.toString(QUrl::FullyEncoded), url), "at https://api.example.com/v1/chat");
        QCOMPARE(QuotedAddress::in("nothing to hide", QUrl("https://host/v1")), "nothing to hide");
        // Read as an address, a password of digits and a slash looks like a port and a path.
        const QUrl misread("https://user:12/34@api.example.com/v1/chat");
        QCOMPARE(QuotedAddress::in("Error transferring " + misread.toString() + " - server replied: Not Found", misread),
                 "Error transferring https://api.example.com/v1/chat - server replied: Not Found");
    }
};
OVRI_TEST(QuotedAddressTest);

#include "tst_quotedaddress.moc"

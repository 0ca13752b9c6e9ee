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
        QTest::newRow("@ in the path stays") << "https://host/v1/@me" << "https://host/v1/@me";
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
    }
};
OVRI_TEST(QuotedAddressTest);

#include "tst_quotedaddress.moc"

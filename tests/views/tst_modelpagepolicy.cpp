#include "OpenedUrls.h"
#include "support/TestMain.h"
#include "views/models/ModelPagePolicy.h"

#include <QDesktopServices>
#include <QTest>

namespace {
} // namespace

using Navigation = ModelPagePolicy::Navigation;
// QTest keeps table cells as QVariant, so the enum must be a known metatype for addColumn and
// QFETCH.
Q_DECLARE_METATYPE(Navigation)

class ModelPagePolicyTest : public QObject {
    Q_OBJECT

private slots:
    void titleIsTheHost()
    {
        QCOMPARE(ModelPagePolicy::title(QUrl("https://ollama.example/library/llama3")), QStringLiteral("ollama.example"));
        QCOMPARE(ModelPagePolicy::title(QUrl("file:///etc/hostname")), QStringLiteral("Model"));
        QCOMPARE(ModelPagePolicy::title(QUrl()), QStringLiteral("Model"));
    }

    void navigation_data()
    {
        QTest::addColumn<QUrl>("requested");
        QTest::addColumn<bool>("linkClicked");
        QTest::addColumn<Navigation>("expected");
        QTest::newRow("first load") << QUrl("https://hub.example/m") << false << Navigation::Load;
        // QUrl lower-cases the host while parsing, so HUB.example equals hub.example.
        QTest::newRow("link on the same site") << QUrl("https://HUB.example/other") << true << Navigation::Load;
        QTest::newRow("link to another site") << QUrl("https://elsewhere.example/") << true << Navigation::OpenOutside;
        // Like the row above this goes to a foreign host, but without a click it still loads.
        QTest::newRow("redirect to another site") << QUrl("https://cdn.example/m") << false << Navigation::Load;
        QTest::newRow("plain http") << QUrl("http://hub.example/m") << true << Navigation::Load;
        QTest::newRow("file") << QUrl("file:///etc/passwd") << false << Navigation::Refuse;
        QTest::newRow("file link") << QUrl("file:///etc/passwd") << true << Navigation::Refuse;
        QTest::newRow("script") << QUrl("javascript:alert(1)") << true << Navigation::Refuse;
        QTest::newRow("data") << QUrl("data:text/html,hi") << false << Navigation::Refuse;
        QTest::newRow("mail") << QUrl("mailto:team@hub.example") << true << Navigation::OpenOutside;
        QTest::newRow("no host") << QUrl("https:///m") << false << Navigation::Refuse;
    }

    void navigation()
    {
        QFETCH(QUrl, requested);
        QFETCH(bool, linkClicked);
        QFETCH(Navigation, expected);
        QCOMPARE(ModelPagePolicy::navigation(QUrl("https://hub.example/m"), requested, linkClicked), expected);
    }

    void outsideAddressesGoToTheBrowser()
    {
        OpenedUrls opened;
        // file is caught too, so a local address let through by mistake would show up in
        // opened.urls.
        for (const char *scheme : {"http", "https", "file"})
            QDesktopServices::setUrlHandler(scheme, &opened, "open");
        QVERIFY(ModelPagePolicy::openOutside(QUrl("https://elsewhere.example/a?b=c")));
        QVERIFY(!ModelPagePolicy::openOutside(QUrl("file:///etc/passwd")));
        for (const char *scheme : {"http", "https", "file"})
            QDesktopServices::unsetUrlHandler(scheme);
        QCOMPARE(opened.urls, QList<QUrl>{QUrl("https://elsewhere.example/a?b=c")});
    }
};

OVRI_TEST(ModelPagePolicyTest);
#include "tst_modelpagepolicy.moc"

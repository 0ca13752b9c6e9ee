/*
 * Checks which page a selection id opens, when two selections share a page identity, what removing
 * the shown provider does, and the category tables. Tests that need a SettingsPageSwitch build
 * their own over the provider store, so no selection carries over from one to the next. init()
 * runs before each test and each data row, and puts one known provider in the store for the ids to
 * resolve against.
 */
#include "providers/CustomProviderStore.h"
#include "providers/ProviderLogoStore.h"
#include "support/TestEnvironment.h"
#include "support/TestMain.h"
#include "views/settings/SettingsPageSwitch.h"

#include <QSignalSpy>
#include <QTest>

using Page = SettingsPageSwitch::Page;
// The data table's columns are typed through Qt's meta-type system, so addColumn and QFETCH need
// Page to be a known type.
Q_DECLARE_METATYPE(Page)

namespace {
// Must name the same provider as providerText: the store is filled and emptied by this value,
// while selections are made by the text.
const QUuid providerId = QUuid::fromString(QStringLiteral("{1B4E28BA-2FA1-11D2-883F-0016D3CCA427}"));
const QString providerText = QStringLiteral("1B4E28BA-2FA1-11D2-883F-0016D3CCA427");

CustomProviderConfig provider(const QUuid &id)
{
    return {.id = id, .baseURL = "http://127.0.0.1:1/v1", .createdAt = QDateTime::currentDateTimeUtc()};
}
} // namespace

// Which page each selection id opens, and when a page keeps its state.
class SettingsPageSwitchTest : public QObject {
    Q_OBJECT

    TestEnvironment m_env;
    std::unique_ptr<UserDefaults> m_defaults = m_env.openDefaults();
    ProviderLogoStore m_logos{m_env.dataHome() + "/ProviderLogos"};
    // Declared last and so destroyed first, before the defaults and logo store it was built from.
    std::unique_ptr<CustomProviderStore> m_providers;

private slots:
    void init()
    {
        // The new store is built before the assignment destroys the old one, so for a moment both
        // exist over the same defaults and folder.
        m_providers = std::make_unique<CustomProviderStore>(*m_defaults, m_env.credentials(), m_logos, m_env.dataHome());
        m_providers->save(provider(providerId), QString());
    }

    void idsOpenTheirPages_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<Page>("page");
        const QList<std::pair<QString, Page>> named{
            {"tavo", Page::tavo},           {"statistics", Page::statistics},
            {"instructions", Page::instructions}, {"memory", Page::memory},
            {"plugins", Page::plugins},     {"imageProviders", Page::imageProviders},
            {"computer", Page::computer},   {"localServer", Page::localServer},
            {"appearance", Page::appearance}, {"shortcuts", Page::shortcuts},
            {"privacy", Page::privacy},     {"hardware", Page::hardware},
            {"general", Page::general},
        };
        for (const auto &[id, page] : named)
            QTest::newRow(qPrintable(id)) << id << page;
        QTest::newRow("custom provider") << "custom-provider:" + providerText << Page::customProvider;
        // Ids are matched as exact text: QUuid itself would read the lower-case form, and the
        // braced one below, as the same provider.
        QTest::newRow("custom provider in lower case") << "custom-provider:" + providerText.toLower() << Page::general;
        // Well formed in every way, so only its absence from the store sends it to General.
        QTest::newRow("unknown custom provider")
            << "custom-provider:" + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() << Page::general;
        QTest::newRow("custom provider, braces") << "custom-provider:{" + providerText + "}" << Page::general;
        QTest::newRow("ollama") << "local:ollama" << Page::localRunner;
        QTest::newRow("llama.cpp") << "local:llamaCpp" << Page::localRunner;
        QTest::newRow("mlx") << "local:mlx" << Page::localRunner;
        // The prefix alone is not enough: what follows must be a known runner id, in its exact
        // case and not its display name.
        QTest::newRow("runner, nothing after") << "local:" << Page::general;
        QTest::newRow("runner, other case") << "local:Ollama" << Page::general;
        QTest::newRow("runner, display name") << "local:Llama.cpp" << Page::general;
        QTest::newRow("category, other case") << "Memory" << Page::general;
        QTest::newRow("category with spaces") << " memory " << Page::general;
        QTest::newRow("empty") << "" << Page::general;
        QTest::newRow("unknown") << "billing" << Page::general;
    }

    void idsOpenTheirPages()
    {
        QFETCH(QString, id);
        QFETCH(Page, page);
        SettingsPageSwitch pages(*m_providers);
        pages.setSelectedId(id);
        QCOMPARE(pages.page(), page);
        QCOMPARE(pages.customProviderId(), page == Page::customProvider ? providerText : QString());
        // Drops the six characters of "local:", so "local:llamaCpp" must give "llamaCpp".
        QCOMPARE(pages.localBackend(), page == Page::localRunner ? id.mid(6) : QString());
    }

    // A provider's page never passes its state to another provider's; the runner page serves all three.
    void pageIdentity()
    {
        const QUuid otherId = QUuid::createUuid();
        m_providers->save(provider(otherId), QString());
        SettingsPageSwitch pages(*m_providers);
        // Moves the shared switch to the id before reading, so later checks see the last id asked
        // for.
        const auto identityOf = [&pages](const QString &id) {
            pages.setSelectedId(id);
            return pages.pageIdentity();
        };
        const QString first = identityOf("custom-provider:" + providerText);
        QVERIFY(identityOf("custom-provider:" + otherId.toString(QUuid::WithoutBraces).toUpper()) != first);
        const QString ollama = identityOf("local:ollama");
        QCOMPARE(identityOf("local:mlx"), ollama);
        // The identity stayed the same but the title did not: a kept page still has to follow the
        // selected runner.
        QCOMPARE(pages.pageTitle(), QStringLiteral("MLX"));
        const QString general = identityOf("general");
        QCOMPARE(identityOf("nothing"), general);
        // C++ may run these two calls in either order, which does no harm as each selects its own
        // id first.
        QVERIFY(identityOf("memory") != identityOf("privacy"));
    }

    void removingTheShownProviderFallsBackToGeneral()
    {
        SettingsPageSwitch pages(*m_providers);
        pages.setSelectedId("custom-provider:" + providerText);
        // Made after the selection, so the count covers the removal alone.
        QSignalSpy changed(&pages, &SettingsPageSwitch::pageChanged);
        m_providers->remove(providerId);
        // Checked without running the event loop: the signal must come before remove() returns.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(pages.page(), Page::general);
        QCOMPARE(pages.selectedId(), "custom-provider:" + providerText); // the selection stays
    }

    void categoryTables()
    {
        const QVariantList main = SettingsPageSwitch::mainCategories();
        // One fewer than the named ids above, because "tavo" belongs to the provider categories.
        QCOMPARE(main.size(), 12);
        QStringList ids;
        QStringList beta;
        for (const QVariant &row : main) {
            ids << row.toMap()["id"].toString();
            if (row.toMap()["isBeta"].toBool())
                beta << row.toMap()["id"].toString();
        }
        // Compares the order as well as the content.
        QCOMPARE(ids, QStringList({"general", "instructions", "memory", "plugins", "imageProviders", "computer",
                                   "localServer", "appearance", "shortcuts", "privacy", "statistics", "hardware"}));
        QCOMPARE(beta, QStringList({"computer", "localServer"}));
        QCOMPARE(SettingsPageSwitch::providerCategories().first().toMap()["title"], QVariant("Tavo API"));
        QCOMPARE(SettingsPageSwitch::categoryTitle("imageProviders"), QStringLiteral("Image Providers"));
    }
};
OVRI_TEST(SettingsPageSwitchTest);

#include "tst_settingspageswitch.moc"

/*
 * Checks how the base URL of a service is chosen: the environment variable first, then the
 * setting, then a built-in default. The variables belong to the whole process, so they are put
 * aside before each test function or data row and put back afterwards; neither the user's
 * environment nor an earlier row can then affect a result.
 */
#include "core/MakerServices.h"
#include "support/TestEnvironment.h"
#include "support/TestMain.h"

#include <QTest>

using MakerServices::Service;
// Makes the type known to Qt's meta-type system, through which the test table stores its columns.
Q_DECLARE_METATYPE(Service)

class MakerServicesTest : public QObject {
    Q_OBJECT

    // The environment variables of the three services, cleared for each test and restored afterwards.
    static constexpr const char *kVariables[] = {"OVRI_TAVO_BASE_URL", "OVRI_SEARCH_BASE_URL", "OVRI_UPDATE_BASE_URL"};
    // Runs parallel to kVariables by index. A null entry means that the variable was not set, an
    // empty one that it was set to nothing.
    QList<QByteArray> m_saved;

private slots:
    void init()
    {
        m_saved.clear();
        for (const char *variable : kVariables) {
            m_saved << qgetenv(variable);
            qunsetenv(variable);
        }
    }
    // Qt Test calls this even when a failed check has left the test function early, so the
    // variables are restored in that case too.
    void cleanup()
    {
        for (qsizetype i = 0; i < m_saved.size(); ++i) {
            if (m_saved[i].isNull())
                qunsetenv(kVariables[i]);
            else
                qputenv(kVariables[i], m_saved[i]);
        }
    }

    void defaultsLieUnderOneDomain()
    {
        TestEnvironment env;
        const auto defaults = env.openDefaults();
        QCOMPARE(MakerServices::baseUrl(Service::Tavo, *defaults), QUrl("https://api.ovri.app/v1"));
        QCOMPARE(MakerServices::baseUrl(Service::Search, *defaults), QUrl("https://search.ovri.app"));
        QCOMPARE(MakerServices::baseUrl(Service::Update, *defaults), QUrl("https://updates.ovri.app"));
    }

    void settingOverridesTheDefaultAndTheEnvironmentWins_data()
    {
        QTest::addColumn<Service>("service");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("variable");
        QTest::newRow("tavo") << Service::Tavo << "ovri_tavo_base_url" << QByteArray("OVRI_TAVO_BASE_URL");
        QTest::newRow("search") << Service::Search << "ovri_search_base_url" << QByteArray("OVRI_SEARCH_BASE_URL");
        QTest::newRow("update") << Service::Update << "ovri_update_base_url" << QByteArray("OVRI_UPDATE_BASE_URL");
    }
    void settingOverridesTheDefaultAndTheEnvironmentWins()
    {
        QFETCH(Service, service);
        QFETCH(QString, key);
        QFETCH(QByteArray, variable);
        TestEnvironment env;
        const auto defaults = env.openDefaults();
        QCOMPARE(MakerServices::settingKey(service), key);
        // Read while neither setting nor variable is there, so this is the default that the blank
        // and the numeric setting must lead back to.
        const QUrl fallback = MakerServices::baseUrl(service, *defaults);

        defaults->setValue(key, QStringLiteral(" http://127.0.0.1:8081/base "));
        QCOMPARE(MakerServices::baseUrl(service, *defaults), QUrl("http://127.0.0.1:8081/base"));

        qputenv(variable.constData(), "http://127.0.0.1:9091/env");
        QCOMPARE(MakerServices::baseUrl(service, *defaults), QUrl("http://127.0.0.1:9091/env"));
        qputenv(variable.constData(), "  "); // blank counts as unset
        QCOMPARE(MakerServices::baseUrl(service, *defaults), QUrl("http://127.0.0.1:8081/base"));

        defaults->setValue(key, QStringLiteral("   ")); // a blank or non-text setting counts as none
        // The variable is still blank from above; with a real value it would win and hide what the
        // setting does.
        QCOMPARE(MakerServices::baseUrl(service, *defaults), fallback);
        defaults->setValue(key, 42);
        QCOMPARE(MakerServices::baseUrl(service, *defaults), fallback);
    }
};
OVRI_TEST(MakerServicesTest);

#include "tst_makerservices.moc"

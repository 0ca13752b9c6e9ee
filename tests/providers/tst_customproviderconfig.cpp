/*
 * Pins the stored JSON form of a custom provider connection and the rules for reading it back.
 * Tests that need a connection build a fresh one with sample(), so a change made in one cannot
 * reach another. They pass it through toJson and fromJson and compare the result with the
 * original, or damage the JSON in between and look at the DecodeError. The remaining checks cover
 * derived text, such as trimmed model IDs, the display name and the key account, and the raw
 * values of formats and brands.
 */
#include "core/DecodeError.h"
#include "providers/CustomProviderConfig.h"
#include "support/TestMain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <QTimeZone>

class CustomProviderConfigTest : public QObject {
    Q_OBJECT

    static CustomProviderConfig sample()
    {
        CustomProviderConfig config;
        config.id = QUuid::fromString(QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e"));
        config.brand = ProviderBrand::anthropic;
        config.baseURL = QStringLiteral("https://api.example.test/v1");
        config.format = APIRequestFormat::anthropicMessages;
        // Padded, empty and newline-only entries are deliberate: storage must keep all four, while
        // trimmedModelIDs() must reduce them to claude-x and claude-y.
        config.modelIDs = {QStringLiteral("  claude-x  "), QString(), QStringLiteral("\n"), QStringLiteral("claude-y")};
        config.createdAt = QDateTime::fromMSecsSinceEpoch(1700000000123, QTimeZone::utc());
        return config;
    }

private slots:
    void storedFormUsesFieldNamesAndLeavesOutAbsentOptionals()
    {
        const QJsonObject json = toJson(sample());
        QCOMPARE(json.value("id").toString(), QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E"));
        QCOMPARE(json.value("brand").toString(), QStringLiteral("anthropic"));
        QCOMPARE(json.value("format").toString(), QStringLiteral("anthropicMessages"));
        QCOMPARE(json.value("modelIDs").toArray().size(), 4); // stored as entered
        // Milliseconds become fractional seconds counted from a later zero point: 1700000000.123 -
        // 978307200 gives 721692800.123. Writing plain Unix seconds would shift dates already
        // stored.
        QCOMPARE(json.value("createdAt").toDouble(), 1700000000.123 - 978307200.0);
        QVERIFY(!json.contains("customName"));
        QVERIFY(!json.contains("customLogoFileName"));
    }

    void roundTripsEqual()
    {
        CustomProviderConfig config = sample();
        QCOMPARE(fromJson<CustomProviderConfig>(toJson(config)), config);
        config.customName = QStringLiteral("Mine");
        config.customLogoFileName = QStringLiteral("A-B.png");
        QCOMPARE(fromJson<CustomProviderConfig>(toJson(config)), config);
        // The two differ in customName alone, so this fails if equality ever ignores that
        // optional, which the round-trip checks above could not reveal.
        CustomProviderConfig other = config;
        other.customName.reset();
        QVERIFY(!(other == config));
    }

    void unreadableObjects_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        // An undefined value marks a field to be taken out; the other rows swap one good value for
        // a bad one.
        QTest::newRow("missing id") << "id" << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("id not a uuid") << "id" << QJsonValue("nope");
        QTest::newRow("unknown brand") << "brand" << QJsonValue("acme");
        QTest::newRow("brand in other case") << "brand" << QJsonValue("OpenAI");
        QTest::newRow("unknown format") << "format" << QJsonValue("grpc");
        QTest::newRow("missing baseURL") << "baseURL" << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("modelIDs not strings") << "modelIDs" << QJsonValue(QJsonArray{1});
        QTest::newRow("createdAt as text") << "createdAt" << QJsonValue("2024-01-01");
        QTest::newRow("customName a number") << "customName" << QJsonValue(3);
    }
    void unreadableObjects()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QJsonObject json = toJson(sample());
        if (value.isUndefined())
            json.remove(key);
        else
            json.insert(key, value);
        // Only one field was damaged, so the error must name exactly that one. QFAIL returns from
        // the test, so a decode that succeeds cannot pass unnoticed.
        try {
            fromJson<CustomProviderConfig>(json);
            QFAIL("decoded");
        } catch (const DecodeError &error) {
            QCOMPARE(error.key(), key);
        }
    }

    void nullOptionalsReadAsAbsentAndUnknownKeysAreIgnored()
    {
        QJsonObject json = toJson(sample());
        json.insert("customName", QJsonValue::Null);
        json.insert("somethingNew", true);
        const CustomProviderConfig config = fromJson<CustomProviderConfig>(json);
        QVERIFY(!config.customName);
        QCOMPARE(config, sample());
    }

    void lowerCaseUuidIsAccepted()
    {
        QJsonObject json = toJson(sample());
        // toJson writes the UUID in upper case, so it has to be lowered here to show that reading
        // ignores case.
        json.insert("id", json.value("id").toString().toLower());
        QCOMPARE(fromJson<CustomProviderConfig>(json).id, sample().id);
    }

    void trimmedModelIdsAndDisplayName()
    {
        CustomProviderConfig config = sample();
        QCOMPARE(config.trimmedModelIDs(), QStringList({"claude-x", "claude-y"}));
        QCOMPARE(config.displayName(), QStringLiteral("Anthropic"));
        // A name of blanks counts as no name and falls back to the brand's; a real one is trimmed,
        // so "  Work  \n" shows as "Work".
        config.customName = QStringLiteral("   ");
        QCOMPARE(config.displayName(), QStringLiteral("Anthropic"));
        config.customName = QStringLiteral("  Work  \n");
        QCOMPARE(config.displayName(), QStringLiteral("Work"));
        QCOMPARE(customProviderKeyAccount(config.id), QStringLiteral("custom-provider-0F8FAD5B-D9CB-469F-A165-70867728950E"));
    }

    void formatsAndBrandsReadBackByStoredValue()
    {
        // Reading back each raw value also catches duplicates: if two entries shared one string,
        // the lookup could return only one of them and the other would fail.
        for (APIRequestFormat format : allAPIRequestFormats())
            QCOMPARE(apiRequestFormatFromRawValue(rawValue(format)), format);
        // Adding or removing a brand means changing this count as well.
        QCOMPARE(allProviderBrands().size(), 41);
        for (ProviderBrand brand : allProviderBrands())
            QCOMPARE(providerBrandFromRawValue(rawValue(brand)), brand);
        // The loop would still pass if a raw value were renamed in both directions. These literals
        // fix the stored spelling, which saved connections depend on.
        QCOMPARE(rawValue(ProviderBrand::tavo), QStringLiteral("tavo"));
        QCOMPARE(rawValue(ProviderBrand::zeroOneAI), QStringLiteral("zeroOneAI"));
    }
};
OVRI_TEST(CustomProviderConfigTest);

#include "tst_customproviderconfig.moc"

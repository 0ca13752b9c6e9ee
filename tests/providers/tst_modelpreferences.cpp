#include "platform/UserDefaults.h"
#include "providers/ModelPreferencesStore.h"
#include "support/TestEnvironment.h"
#include "support/TestMain.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

class ModelPreferencesTest : public QObject {
    Q_OBJECT
private slots:
    void nicknamesAreTrimmedAndBlankOnesRemoved()
    {
        TestEnvironment env;
        auto defaults = env.openDefaults();
        ModelPreferencesStore store(*defaults);
        store.setNickname(QStringLiteral("  Fast one \n"), "gpt-5.5");
        QCOMPARE(store.nickname("gpt-5.5"), QStringLiteral("Fast one"));
        QCOMPARE(defaults->value(ModelPreferencesStore::nicknamesKey).toObject().value("gpt-5.5").toString(),
                 QStringLiteral("Fast one"));
        store.setNickname(QStringLiteral("   "), "gpt-5.5");
        QVERIFY(!store.nickname("gpt-5.5"));
        store.setNickname(QStringLiteral("x"), "a");
        store.setNickname(std::nullopt, "a");
        QVERIFY(store.nicknames().isEmpty());
    }

    void storedBlankNicknameReadsAsNone()
    {
        TestEnvironment env;
        auto defaults = env.openDefaults();
        defaults->setValue(ModelPreferencesStore::nicknamesKey, QJsonObject{{"m", "   "}});
        ModelPreferencesStore store(*defaults);
        QVERIFY(!store.nickname("m"));
        QVERIFY(store.nicknames().contains("m"));
    }

    void unreadableFieldsStartEmptyOneByOne()
    {
        TestEnvironment env;
        auto defaults = env.openDefaults();
        defaults->setValue(ModelPreferencesStore::hiddenKey, QJsonArray{"a", 3});
        defaults->setValue(ModelPreferencesStore::favoritesKey, QJsonArray{"fav"});
        defaults->setValue(ModelPreferencesStore::nicknamesKey, QJsonObject{{"m", 1}});
        defaults->setValue(ModelPreferencesStore::disabledProvidersKey, QStringLiteral("tavo"));
        ModelPreferencesStore store(*defaults);
        QVERIFY(store.hiddenModelIDs().isEmpty());
        QVERIFY(store.nicknames().isEmpty());
        QVERIFY(store.disabledProviderIDs().isEmpty());
        QCOMPARE(store.favoriteIDs(), QSet<QString>{"fav"});
    }

    void hidingDropsTheFavouriteForGood()
    {
        TestEnvironment env;
        auto defaults = env.openDefaults();
        {
            ModelPreferencesStore store(*defaults);
            store.toggleFavorite("m");
            store.hideModel("m");
            QVERIFY(store.favoriteIDs().isEmpty());
            store.restoreModel("m");
            QVERIFY(store.hiddenModelIDs().isEmpty());
            QVERIFY(store.favoriteIDs().isEmpty());
            store.hideModel("h");
            store.toggleFavorite("h"); // a hidden model may still be a favourite
        }
        defaults.reset();
        auto reopened = env.openDefaults();
        ModelPreferencesStore store(*reopened);
        QCOMPARE(store.hiddenModelIDs(), QSet<QString>{"h"});
        QCOMPARE(store.favoriteIDs(), QSet<QString>{"h"});
    }

    void favouriteToggledTwiceIsWrittenBothTimes()
    {
        TestEnvironment env;
        auto defaults = env.openDefaults();
        ModelPreferencesStore store(*defaults);
        QSignalSpy changed(&store, &ModelPreferencesStore::favoriteIDsChanged);
        store.toggleFavorite("m");
        defaults->remove(ModelPreferencesStore::favoritesKey);
        store.toggleFavorite("m");
        QCOMPARE(changed.count(), 2);
        QVERIFY(store.favoriteIDs().isEmpty());
        QCOMPARE(defaults->value(ModelPreferencesStore::favoritesKey), QJsonValue(QJsonArray()));
    }

    void providersAreSwitchedByTheirStoredText()
    {
        TestEnvironment env;
        auto defaults = env.openDefaults();
        ModelPreferencesStore store(*defaults);
        const QUuid id = QUuid::createUuid();
        const QString custom = "custom:" + id.toString(QUuid::WithoutBraces).toUpper();
        QCOMPARE(ModelProviderKey::custom(id).storedID(), custom);
        QSignalSpy changed(&store, &ModelPreferencesStore::disabledProviderIDsChanged);
        store.setProviderDisabled(ModelProviderKey::custom(id), true);
        store.setProviderDisabled(ModelProviderKey::tavo(), true);
        QCOMPARE(store.disabledProviderIDs(), (QSet<QString>{custom, "tavo"}));
        defaults->remove(ModelPreferencesStore::disabledProvidersKey);
        store.setProviderDisabled(ModelProviderKey::custom(id), true); // no change, still written
        QCOMPARE(changed.count(), 2);
        QCOMPARE(defaults->value(ModelPreferencesStore::disabledProvidersKey).toArray().size(), 2);
        store.setProviderDisabled(ModelProviderKey::custom(id), false);
        QCOMPARE(store.disabledProviderIDs(), QSet<QString>{"tavo"});

        store.toggleProviderGroupCollapsed(ModelProviderKey::tavo());
        QCOMPARE(store.collapsedProviderGroupIDs(), QSet<QString>{"tavo"});
        store.toggleProviderGroupCollapsed(ModelProviderKey::tavo());
        QVERIFY(store.collapsedProviderGroupIDs().isEmpty());
        QVERIFY(!(ModelProviderKey::tavo() == ModelProviderKey::custom(QUuid())));
    }
};
OVRI_TEST(ModelPreferencesTest);

#include "tst_modelpreferences.moc"

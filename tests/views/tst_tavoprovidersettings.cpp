/*
 * Tests the Tavo settings page through its model, without QML: which models are listed, the states
 * of the models card, the provider switch, nicknames and the API key card. Each page test builds
 * its own ProviderSettingsFixture, prepares the fixture's server, chat, preferences or key store,
 * and then makes the page from services(). Results are read both from the page and from the
 * fixture's stores, so a change must reach the store as well as the display.
 */
#include "ProviderSettingsFixture.h"
#include "support/CountingCredentialStore.h"
#include "support/TestMain.h"
#include "views/providers/TavoProviderSettingsModel.h"

using TavoBody = TavoProviderSettingsModel::BodyState;

namespace {

// A model without a type counts as a text model, as the "types" row below shows, so most tests
// leave it out.
APIModel tavoModel(const QString &id, std::optional<QString> type = std::nullopt, std::optional<QString> name = std::nullopt)
{
    return APIModel{id, std::move(name), std::move(type), std::nullopt};
}

QStringList modelIds(const QList<APIModel> &models)
{
    QStringList result;
    for (const APIModel &m : models)
        result.append(m.id);
    return result;
}

} // namespace

class TavoProviderSettingsTest : public QObject {
    Q_OBJECT
private slots:
    void visibleModelsAreTextModelsNotHiddenInLocaleOrder_data()
    {
        QTest::addColumn<QList<APIModel>>("available");
        QTest::addColumn<QStringList>("hidden");
        QTest::addColumn<QStringList>("visible");
        QTest::newRow("types") << QList<APIModel>{tavoModel("t1"), tavoModel("t2", "TEXT"), tavoModel("i1", "image")} << QStringList{}
                               << QStringList{"t1", "t2"};
        // "a" and "A" are equal for the sort, so they stay in the order given, and both come
        // before "b".
        QTest::newRow("equal ids keep their order") << QList<APIModel>{tavoModel("b"), tavoModel("a"), tavoModel("A")} << QStringList{}
                                                    << QStringList{"a", "A", "b"};
        // Hiding "M" leaves "m" listed and hiding "m2" leaves "M2", since ids are matched exactly
        // even though sorting ignores case.
        QTest::newRow("hiding is case-sensitive") << QList<APIModel>{tavoModel("m"), tavoModel("M2")} << QStringList{"M", "m2"}
                                                  << QStringList{"m", "M2"};
        QTest::newRow("hidden") << QList<APIModel>{tavoModel("x"), tavoModel("y")} << QStringList{"x"} << QStringList{"y"};
    }

    void visibleModelsAreTextModelsNotHiddenInLocaleOrder()
    {
        QFETCH(QList<APIModel>, available);
        QFETCH(QStringList, hidden);
        QFETCH(QStringList, visible);
        const QSet<QString> hiddenSet(hidden.cbegin(), hidden.cend());
        QCOMPARE(modelIds(TavoProviderSettingsModel::visibleModels(available, hiddenSet)), visible);
    }

    // Loading first, then an error, then the list, then the empty text; hidden ids go to the restore menu.
    void theModelsCardShowsEachStateInOrder()
    {
        ProviderSettingsFixture f;
        // The first answer is a 500 whose body comes in two pieces with a 200 ms pause, which
        // keeps the fetch running long enough to see Loading and to call appear() again.
        ScriptedResponse slow = ScriptedResponse::json(500, R"({"error":"down"})");
        slow.pieces = {R"({"error":)", R"("down"})"};
        slow.pause = std::chrono::milliseconds(200);
        // Answers are used in order: the first fetch gets the error and the second the list. A
        // needless extra fetch would take the list early, and the wait for Error would fail.
        f.tavo.script("GET", "/v1/models", {slow, ScriptedResponse::json(200, R"({"data":[{"id":"opus-4.8"},{"id":"gpt-5.5"}]})")});
        TavoProviderSettingsModel page(f.services());
        QCOMPARE(page.bodyState(), TavoBody::Empty);
        page.appear();
        QCOMPARE(page.bodyState(), TavoBody::Loading);
        page.appear(); // a fetch is running: no second one
        QTRY_COMPARE(page.bodyState(), TavoBody::Error);
        QVERIFY(!page.errorText().isEmpty());

        page.startFetch();
        QTRY_COMPARE(page.bodyState(), TavoBody::List);
        // The count is compared again at the end, which proves that appearing with a list, hiding
        // and restoring send no request.
        const int requests = int(f.tavo.requests().size());
        page.appear(); // the list is there: no fetch
        QCOMPARE(page.isLoading(), false);
        QVERIFY(page.models()->rowCount() > 0);

        // The ids are copied before any is hidden, because hiding changes the rows being read.
        const QStringList listed = [&] {
            QStringList all;
            for (const auto &row : page.models()->rows())
                all.append(row.modelId);
            return all;
        }();
        // A favourite is set first to show that hiding a model also drops it from the favourites,
        // and that restoring it further down does not bring the star back.
        f.preferences->toggleFavorite(listed.first());
        for (const QString &id : listed)
            page.hideModel(id);
        QCOMPARE(page.bodyState(), TavoBody::Empty);
        QVERIFY(!f.preferences->favoriteIDs().contains(listed.first()));
        QStringList restoreMenu = listed;
        // The restore menu is expected in case-insensitive order, whatever the order of hiding.
        std::sort(restoreMenu.begin(), restoreMenu.end(),
                  [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        QCOMPARE(page.hiddenModelIDs(), restoreMenu);

        // With every other model still hidden, the restored one is the only row, so it must be the
        // first.
        page.restoreModel(listed.first());
        QCOMPARE(page.bodyState(), TavoBody::List);
        QCOMPARE(page.models()->rows().first().modelId, listed.first());
        QVERIFY(!page.models()->rows().first().isFavorite);
        QCOMPARE(int(f.tavo.requests().size()), requests);
    }

    void theSwitchFlipsTavoAndItsToolTip()
    {
        ProviderSettingsFixture f;
        TavoProviderSettingsModel page(f.services());
        QVERIFY(page.providerEnabled());
        QCOMPARE(page.switchToolTip(), "Turn Tavo off — every model it serves stops working");
        page.toggleProvider();
        // Preferences store the providers that are off, so an empty set means that Tavo is on.
        QCOMPARE(f.preferences->disabledProviderIDs(), QSet<QString>{"tavo"});
        QCOMPARE(page.switchToolTip(), "Turn Tavo back on");
        page.toggleProvider();
        QVERIFY(f.preferences->disabledProviderIDs().isEmpty());
    }

    void nicknamesStartFromTheDefaultName()
    {
        ProviderSettingsFixture f;
        // The models are put straight into the chat view model, so this test needs no fetch.
        f.chat->setAvailableModels({tavoModel("plain-id"), tavoModel("named-id", std::nullopt, "Service Name")});
        TavoProviderSettingsModel page(f.services());
        // Finds a row by id, so the checks do not rest on row order; an id without a row gives an
        // empty string.
        const auto secondLine = [&](const QString &id) {
            for (const auto &row : page.models()->rows())
                if (row.modelId == id)
                    return row.secondLine;
            return QString();
        };
        QCOMPARE(secondLine("plain-id"), "No custom nickname");
        QCOMPARE(secondLine("named-id"), "Service Name");
        QCOMPARE(page.nicknameDraft("named-id"), "Service Name");

        // Saving the untouched draft still stores it: "Service Name" becomes a custom nickname
        // although it equals the default.
        page.saveNickname("named-id", page.nicknameDraft("named-id"));
        QCOMPARE(f.preferences->nickname("named-id"), QString("Service Name"));
        // The first row is "named-id", which sorts before "plain-id".
        QVERIFY(page.models()->rows().first().hasNickname);
        // A blank nickname removes the stored one instead of saving a space.
        page.saveNickname("named-id", " ");
        QCOMPARE(f.preferences->nickname("named-id"), std::nullopt);
        QCOMPARE(page.removalMessage("m"),
                 "m will be hidden from the model picker. You can restore it from the + menu in Models.");
    }

    void theKeyIsReadWhenThePageOpensAndAfterSavesOnly()
    {
        ProviderSettingsFixture f;
        // The counting store wraps the fixture's keys and must be in place before services() is
        // called, so that the page reads through it.
        CountingCredentialStore counting(f.keys);
        f.credentials = &counting;
        TavoProviderSettingsModel page(f.services());
        APIKeyCardModel &card = *page.keyCard();
        page.appear();
        QCOMPARE(counting.reads, 1);
        // Asking whether a key is saved must not read the store: after 100 calls the count is
        // still 1.
        for (int i = 0; i < 100; ++i)
            QVERIFY(!card.hasSavedKey());
        QCOMPARE(counting.reads, 1);

        // The spaces and the line break around a pasted key are trimmed, so the store receives
        // just "sk-tavo".
        card.setApiKeyInput(" sk-tavo \n");
        card.save();
        QCOMPARE(f.keys.read(TavoProviderSettingsModel::keyAccount), QString("sk-tavo"));
        QCOMPARE(card.saveMessage(), APIKeyCardModel::savedText);
        QVERIFY(card.hasSavedKey());

        // A blank key removes the stored one; the message still says saved.
        card.setApiKeyInput("  ");
        card.save();
        QCOMPARE(card.saveMessage(), APIKeyCardModel::savedText);
        QVERIFY(!card.hasSavedKey());
        QCOMPARE(f.keys.read(TavoProviderSettingsModel::keyAccount), std::nullopt);
    }

    // With no keyring to take it, the save fails with the store's words and the field keeps the text.
    void aRefusedSaveShowsWhy()
    {
        ProviderSettingsFixture f;
        // Refusal is switched on before the save, so the card has to report the store's error and
        // must not claim a saved key.
        f.keys.setRefusesChanges(true);
        TavoProviderSettingsModel page(f.services());
        APIKeyCardModel &card = *page.keyCard();
        card.setApiKeyInput("sk-1");
        card.save();
        QVERIFY(card.saveFailed());
        QVERIFY(!card.saveMessage().value_or(QString()).isEmpty());
        QVERIFY(card.saveMessage() != APIKeyCardModel::savedText);
        // The typed key stays in the field, so the user can try again without entering it anew.
        QCOMPARE(card.apiKeyInput(), "sk-1");
        QVERIFY(!card.hasSavedKey());
    }
};
OVRI_TEST(TavoProviderSettingsTest);

#include "tst_tavoprovidersettings.moc"

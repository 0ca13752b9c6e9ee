/*
 * Tests how the picker's models are divided into favourites, local models and provider groups, and
 * how a search narrows them. PickerFixture fills one ModelPickerInputs by hand, with no chat,
 * network or stored preferences behind it. ModelPickerSections::build turns that into sections,
 * and describe() prints them as lines that a data table can compare. Tests with special needs
 * change the fixture's inputs before they build.
 */
#include "core/JsonFields.h"
#include "support/CustomProviderConnection.h"
#include "support/TestMain.h"
#include "views/models/ModelPickerSections.h"

#include <QHash>
#include <QTest>

namespace {

APIModel model(const QString &id, std::optional<QString> name = std::nullopt, std::optional<QString> type = std::nullopt)
{
    return {id, std::move(name), std::move(type), std::nullopt};
}

QString ids(const QList<APIModel> &models)
{
    QStringList list;
    for (const APIModel &m : models)
        list << m.id;
    return list.join(u' ');
}

// Three custom providers: "Router" and "Empty" made at the same instant (store order kept), "Off" made
// earlier and switched off; the Tavo service lists text models and an image model; two models run locally.
struct PickerFixture {
    CustomProviderConfig router = customProviderConnection(ProviderBrand::openRouter, APIRequestFormat::openAICompatible,
                                                           {"or-model", "claude-x", "gpt-5.5"});
    // A provider without models checks that its group is still shown when there is no search.
    CustomProviderConfig empty = customProviderConnection(ProviderBrand::openAI, APIRequestFormat::openAICompatible, {});
    CustomProviderConfig off = customProviderConnection(ProviderBrand::mistral, APIRequestFormat::openAICompatible, {"off-model"});
    QHash<QString, ModelProviderKey> owners;
    ModelPickerInputs inputs;

    PickerFixture()
    {
        router.customName = QStringLiteral("Router");
        empty.customName = QStringLiteral("Empty");
        off.customName = QStringLiteral("Off");
        empty.createdAt = router.createdAt;
        // One minute earlier is enough to put Off ahead of Router, although it comes last in
        // customProviders.
        off.createdAt = router.createdAt.addSecs(-60);
        // The custom providers claim their ids here. gpt-5.5 is also in the Tavo list, but owners
        // gives it to Router, so it must appear in that group alone.
        for (const CustomProviderConfig &config : {router, off})
            for (const QString &id : config.modelIDs)
                owners.insert(id, ModelProviderKey::custom(config.id));

        // "zed" and "Zed" are equal without regard to case, so b-model must stay ahead of a-model
        // as listed here, while "Claude" sorts before both.
        const QList<APIModel> tavo = {model("b-model", "zed"), model("a-model", "Zed"), model("claude-tavo", "Claude"),
                                      model("gpt-5.5", "GPT 5.5")};
        const QList<APIModel> local = {model("llama3:8b", "Llama 3"), model("qwen-local")};
        inputs.availableModels = tavo + QList{model("img-1", "Painter", "image")};
        inputs.allChatCapableModels = tavo + QList{model("or-model"), model("claude-x"), model("off-model")} + local;
        inputs.customProviders = {router, empty, off};
        // The order is deliberately not sorted, and img-1 and off-model are included although
        // neither may appear among the favourites: one is an image model, the other belongs to a
        // turned-off provider.
        inputs.favoriteIDs = {"b-model", "a-model", "llama3:8b", "img-1", "off-model", "gpt-5.5"};
        inputs.disabledProviderIDs = {ModelProviderKey::custom(off.id).storedID()};
        inputs.isLocal = [](const QString &id) { return id == u"llama3:8b" || id == u"qwen-local"; };
        // Local models have no provider. Any other id without an owner counts as Tavo's. The
        // lambda captures this, so the fixture must be used in place: in a copy it would still
        // read the original's inputs and owners.
        inputs.providerKey = [this](const QString &id) -> std::optional<ModelProviderKey> {
            if (inputs.isLocal(id))
                return std::nullopt;
            return owners.value(id, ModelProviderKey::tavo());
        };
        // chatModels is the list without the turned-off provider's model; allChatCapableModels
        // keeps it, which lets the Off group still show off-model.
        for (const APIModel &m : inputs.allChatCapableModels)
            if (m.id != u"off-model")
                inputs.chatModels.append(m);
    }

    // "favorites: …", "local: …", then one "<title>: …" per group.
    QStringList describe(const QString &search) const
    {
        const ModelPickerSections sections = ModelPickerSections::build(inputs, search);
        QStringList lines{"favorites: " + ids(sections.favoriteModels), "local: " + ids(sections.localModels)};
        for (const ProviderGroup &group : sections.providerGroups)
            lines << group.title + (group.isEnabled ? "" : " (off)") + ": " + ids(group.models);
        return lines;
    }
};

} // namespace

class ModelPickerSectionsTest : public QObject {
    Q_OBJECT

private slots:
    void sectionsForASearch_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("expected");
        // Favourites by id (not name) and only chat models; names sorted case-insensitively keep list order
        // when equal; a shared id sits in the custom group; providers by creation time, ties in store order.
        const QStringList everything = {"favorites: a-model b-model gpt-5.5 llama3:8b", "local: llama3:8b qwen-local",
                                        "Tavo Devs: claude-tavo b-model a-model", "Off (off): off-model",
                                        "Router: claude-x gpt-5.5 or-model", "Empty: "};
        QTest::newRow("no search") << QString() << everything;
        QTest::newRow("spaces and line breaks") << QStringLiteral("  \n\t ") << everything;
        // The search is trimmed and ignores case, so this is "loc". llama3:8b has no such text in
        // its id or name and is found through the word "local". Favourites are empty during a
        // search, even though llama3:8b is one.
        QTest::newRow("a piece of \"local\"") << QStringLiteral(" LoC ")
                                              << QStringList{"favorites: ", "local: llama3:8b qwen-local"};
        // No id or name here contains "anthrop"; the claude models match through their maker.
        // Groups without a match disappear.
        QTest::newRow("maker's name in every group")
            << QStringLiteral("anthrop") << QStringList{"favorites: ", "local: ", "Tavo Devs: claude-tavo", "Router: claude-x"};
        // gpt-5.5 is missing from Router because no "l" is found for it, while or-model matches
        // through its id.
        QTest::newRow("name, id and maker") << QStringLiteral("l")
                                            << QStringList{"favorites: ", "local: llama3:8b qwen-local",
                                                           "Tavo Devs: claude-tavo b-model a-model",
                                                           "Off (off): off-model", "Router: claude-x or-model"};
        QTest::newRow("turned-off provider that matches") << QStringLiteral("OFF-")
                                                          << QStringList{"favorites: ", "local: ", "Off (off): off-model"};
        QTest::newRow("nothing matches") << QStringLiteral("zzz") << QStringList{"favorites: ", "local: "};
    }

    void sectionsForASearch()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, expected);
        QCOMPARE(PickerFixture().describe(search), expected);
    }

    void groupsCarryTheirSettingsPageAndKey()
    {
        PickerFixture f;
        const ModelPickerSections sections = ModelPickerSections::build(f.inputs, {});
        // Without a search the groups are Tavo at 0, Off at 1, Router at 2 and Empty at 3.
        const ProviderGroup &tavo = sections.providerGroups.at(0);
        QCOMPARE(tavo.id, QStringLiteral("tavo"));
        QCOMPARE(tavo.settingsSelectionId, QStringLiteral("tavo"));
        QCOMPARE(tavo.brand, ProviderBrand::tavo);
        const ProviderGroup &router = sections.providerGroups.at(2);
        const QString uuid = JsonFields::uuidText(f.router.id);
        QCOMPARE(uuid, uuid.toUpper());
        QCOMPARE(router.id, "custom:" + uuid);
        QCOMPARE(router.settingsSelectionId, "custom-provider:" + uuid);
        QCOMPARE(router.key, ModelProviderKey::custom(f.router.id));
        QCOMPARE(router.brand, ProviderBrand::openRouter);
    }

    void theTavoGroupNeedsATextModelInTheServiceList()
    {
        PickerFixture f;
        // The chat-capable list still holds Tavo's text models, so this shows that the service
        // list alone decides whether the group exists.
        f.inputs.availableModels = {model("img-1", "Painter", "image")};
        QVERIFY(!f.describe({}).contains("Tavo Devs: claude-tavo b-model a-model"));
        QCOMPARE(ModelPickerSections::build(f.inputs, {}).providerGroups.first().title, QStringLiteral("Off"));

        // Its text models all hidden: the group stays without a search, empty.
        PickerFixture hidden;
        // "TEXT" in capitals still counts as a text model. Being absent from the chat-capable list
        // is what makes it hidden.
        hidden.inputs.availableModels = {model("img-1", "Painter", "image"), model("secret", {}, "TEXT")};
        hidden.inputs.allChatCapableModels = {model("llama3:8b")};
        QCOMPARE(ModelPickerSections::build(hidden.inputs, {}).providerGroups.first().title, QStringLiteral("Tavo Devs"));
        QVERIFY(ModelPickerSections::build(hidden.inputs, {}).providerGroups.first().models.isEmpty());
        // The hidden model is not found by its own id either, and an empty group does not survive
        // a search.
        QVERIFY(ModelPickerSections::build(hidden.inputs, "secret").providerGroups.isEmpty());
    }
};

OVRI_TEST(ModelPickerSectionsTest);
#include "tst_modelpickersections.moc"

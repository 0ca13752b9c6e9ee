/*
 * Tests the picker's list model on a chat view model whose Tavo answers are scripted. PickerOnChat
 * starts the chat, adds a custom provider and image models, and then builds the picker; the tests
 * act on the chat, the preferences or the picker and read the result back. Rows are flattened into
 * short strings, so one comparison covers their kind, order and content. Rows are compared right
 * after fetch() returns, while retry() goes on in the background and needs a polling check.
 */
#include "app/ChatModelFixture.h"
#include "support/CapturedStandardOutput.h"
#include "support/TestMain.h"
#include "views/models/ModelPickerModel.h"

#include <QSignalSpy>
#include <QTest>

namespace {

using Kind = ModelPickerModel::RowKind;

// The two entries differ on purpose: the first has a tier, which IsProRole reports as true, the
// second an empty name, so its display name has to come from elsewhere ("Claude Sonnet 5").
const QByteArray tavoList = R"([{"id":"gpt-5.5","name":"GPT 5.5","tier":"Premium"},{"id":"sonnet-5","name":""}])";

// Each row as "<kind> <id or title or text>", in order.
QStringList rowList(const ModelPickerModel &picker)
{
    QStringList described;
    for (int row = 0; row < picker.rowCount(); ++row) {
        const QModelIndex index = picker.index(row);
        // The role carries the enum as an int; the cast turns it back so that the switch and
        // QMetaEnum can name it.
        const auto kind = Kind(index.data(ModelPickerModel::KindRole).toInt());
        QString what;
        switch (kind) {
        case Kind::Model: what = index.data(ModelPickerModel::ModelIdRole).toString(); break;
        case Kind::ProviderHeader: what = index.data(ModelPickerModel::TitleRole).toString(); break;
        case Kind::Note:
        case Kind::TavoError: what = index.data(ModelPickerModel::TextRole).toString(); break;
        default: break;
        }
        // Kinds that fall to the default leave what empty, and trimmed() then drops the trailing
        // space: a divider row reads "Divider", not "Divider ".
        described << (QString::fromLatin1(QMetaEnum::fromType<Kind>().valueToKey(int(kind))) + u' ' + what).trimmed();
    }
    return described;
}

// The rows joined, so a failed comparison shows them all.
QString rows(const ModelPickerModel &picker)
{
    return rowList(picker).join(QStringLiteral(" | "));
}

// Returns the role from the first row with this id. A favourite is listed twice, so for it that is
// the row in the favourites section. An id that is not listed gives an invalid QVariant, which
// differs from a stored false.
QVariant roleOf(const ModelPickerModel &picker, const QString &modelId, int role)
{
    for (int row = 0; row < picker.rowCount(); ++row)
        if (picker.index(row).data(ModelPickerModel::ModelIdRole).toString() == modelId)
            return picker.index(row).data(role);
    return {};
}

// The picker is built on references to the fixture's chat, providers and preferences. As a member
// of the derived struct it is destroyed before those of the base.
struct PickerOnChat : ChatModelFixture {
    CustomProviderConfig router = customProviderConnection(ProviderBrand::openRouter, APIRequestFormat::openAICompatible,
                                                           {"or-model"});
    std::unique_ptr<ModelPickerModel> picker;

    ModelPickerModel &startPicker()
    {
        // The answer has to be scripted before start() and fetch(), which would otherwise find
        // none for the model list.
        scriptTavoModels(tavoList);
        start();
        router.customName = QStringLiteral("Router");
        chat->saveCustomProvider(router, "key");
        fetch();
        chat->setTavoImageModels({{"painter", "Painter", "image", std::nullopt}});
        picker = std::make_unique<ModelPickerModel>(*chat, ModelSources{*providers, *preferences});
        return *picker;
    }
};

} // namespace

class ModelPickerModelTest : public QObject {
    Q_OBJECT

private slots:
    void listsSectionsNotesAndDividers()
    {
        PickerOnChat f;
        ModelPickerModel &picker = f.startPicker();
        // The favourite is also kept in its own group, so or-model appears twice in the rows
        // below.
        f.preferences->toggleFavorite("or-model");
        f.preferences->toggleFavorite("painter"); // an image model is never a favourite
        QCOMPARE(picker.body(), ModelPickerModel::Body::List);
        QCOMPARE(rows(picker), QStringList({"FavoritesHeader", "Model or-model", "Divider",
                                            "ProviderHeader Tavo Devs", "Model gpt-5.5", "Model sonnet-5",
                                            "ProviderHeader Router", "Model or-model",
                                            "Divider", "ImageHeader", "Model painter"}).join(" | "));
        QCOMPARE(roleOf(picker, "gpt-5.5", ModelPickerModel::IsProRole), true);
        QCOMPARE(roleOf(picker, "sonnet-5", ModelPickerModel::IsProRole), false);
        QCOMPARE(roleOf(picker, "sonnet-5", ModelPickerModel::DisplayNameRole), QStringLiteral("Claude Sonnet 5"));

        // Collapsed stays collapsed while searching; a turned-off provider shows its note; the image
        // section stays whatever the query.
        f.preferences->toggleProviderGroupCollapsed(ModelProviderKey::tavo());
        f.chat->toggleProvider(ModelProviderKey::custom(f.router.id));
        // or-model is a favourite and contains "o", yet no favourites section is expected: its
        // provider has just been turned off.
        picker.setSearchText("o");
        QCOMPARE(rows(picker), QStringList({"ProviderHeader Tavo Devs", "ProviderHeader Router",
                                            "Note Turned off — click the gear to turn it back on.",
                                            "Divider", "ImageHeader", "Model painter"}).join(" | "));
        QCOMPARE(picker.index(0).data(ModelPickerModel::IsCollapsedRole), true);

        // A nickname is shown but never searched; image models alone are no match.
        f.preferences->setNickname(QStringLiteral("Speedy"), "gpt-5.5");
        // "speedy" occurs only in the nickname, so no chat model matches and the image section
        // goes as well, leaving zero rows.
        picker.setSearchText("speedy");
        QCOMPARE(picker.body(), ModelPickerModel::Body::NoMatch);
        QCOMPARE(picker.rowCount(), 0);
        picker.setSearchText({});
        f.preferences->toggleProviderGroupCollapsed(ModelProviderKey::tavo());
        QCOMPARE(roleOf(picker, "gpt-5.5", ModelPickerModel::DisplayNameRole), QStringLiteral("Speedy"));
    }

    void choosingStoresTheModelAndClosesKeepingTheSearch()
    {
        PickerOnChat f;
        ModelPickerModel &picker = f.startPicker();
        picker.setSearchText("sonnet");
        QSignalSpy closes(&picker, &ModelPickerModel::closeRequested);
        picker.choose("sonnet-5");
        QCOMPARE(closes.size(), 1);
        QCOMPARE(f.chat->selectedModel(), QStringLiteral("sonnet-5"));
        // The choice is also written to the defaults, under the key that a later start would read.
        QCOMPARE(f.defaults->value("selected_model_id").toString(), QStringLiteral("sonnet-5"));
        QCOMPARE(picker.searchText(), QStringLiteral("sonnet"));
        QCOMPARE(roleOf(picker, "sonnet-5", ModelPickerModel::IsSelectedRole), true);
        QCOMPARE(picker.selectedDisplayName(), QStringLiteral("Claude Sonnet 5")); // empty service name: the catalogue's

        picker.choose("painter"); // an image model is chosen like any other
        QCOMPARE(f.chat->selectedModel(), QStringLiteral("painter"));
        QCOMPARE(picker.selectedDisplayName(), QStringLiteral("painter")); // not a chat model: not its service name
        f.preferences->setNickname(QStringLiteral("  Brush  "), "painter");
        QCOMPARE(picker.selectedDisplayName(), QStringLiteral("Brush"));
    }

    void theGearClosesAndAsksForTheProvidersPage()
    {
        PickerOnChat f;
        ModelPickerModel &picker = f.startPicker();
        QSignalSpy closes(&picker, &ModelPickerModel::closeRequested);
        QSignalSpy opens(&picker, &ModelPickerModel::openProviderSettings);
        // rowList gives one string per row, so a position found in it is also the row number for
        // picker.index().
        const QStringList r = rowList(picker);
        const int tavoHeader = int(r.indexOf("ProviderHeader Tavo Devs"));
        const int routerHeader = int(r.indexOf("ProviderHeader Router"));
        picker.openSettings(picker.index(tavoHeader).data(ModelPickerModel::SettingsSelectionIdRole).toString());
        picker.openSettings(picker.index(routerHeader).data(ModelPickerModel::SettingsSelectionIdRole).toString());
        QCOMPARE(closes.size(), 2);
        QCOMPARE(opens.at(0).at(0).toString(), QStringLiteral("tavo"));
        // The settings page and the collapsed state use different prefixes for the same provider:
        // "custom-provider:" here, "custom:" in the group key below.
        QCOMPARE(opens.at(1).at(0).toString(), "custom-provider:" + JsonFields::uuidText(f.router.id));

        picker.toggleCollapsed(picker.index(routerHeader).data(ModelPickerModel::GroupKeyRole).toString());
        QVERIFY(f.preferences->collapsedProviderGroupIDs().contains("custom:" + JsonFields::uuidText(f.router.id)));
    }

    void aFailedTavoFetchLeavesTheOthersPickableAndRetryRecovers()
    {
        PickerOnChat f;
        ModelPickerModel &picker = f.startPicker();
        // This replaces the good answer for the next fetch only in effect; the chat still holds
        // the custom provider, so the list can stay usable.
        f.tavo.script("GET", "/v1/models", {ScriptedResponse::json(500, "{}")});
        CapturedStandardOutput output;
        f.fetch();
        QVERIFY(picker.isButtonEnabled());
        QCOMPARE(picker.body(), ModelPickerModel::Body::List);
        // Only the first three rows matter here: the error takes the place of the Tavo group, and
        // the Router group follows untouched.
        QCOMPARE(rowList(picker).mid(0, 3), (QStringList{"TavoError Could not load models from the Tavo API.",
                                                      "ProviderHeader Router", "Model or-model"}));
        picker.choose("or-model");
        QCOMPARE(f.chat->selectedModel(), QStringLiteral("or-model"));

        f.scriptTavoModels(tavoList);
        picker.retry();
        // Loading is visible as soon as retry() returns, before the answer is handled; the list
        // comes back later through the event loop, hence QTRY_COMPARE.
        QCOMPARE(picker.body(), ModelPickerModel::Body::Loading);
        QVERIFY(!picker.isButtonEnabled());
        QCOMPARE(picker.selectedDisplayName(), QStringLiteral("Loading models…"));
        QTRY_COMPARE(picker.body(), ModelPickerModel::Body::List);
        QCOMPARE(rowList(picker).mid(0, 2), (QStringList{"ProviderHeader Tavo Devs", "Model gpt-5.5"}));

        // With nothing at all listed the whole popover is the error.
        f.chat->removeCustomProvider(f.router.id);
        f.tavo.script("GET", "/v1/models", {ScriptedResponse::json(500, "{}")});
        f.fetch();
        QCOMPARE(picker.body(), ModelPickerModel::Body::Error);
        QCOMPARE(picker.loadError(), QStringLiteral("Could not load models from the Tavo API."));
    }
};

OVRI_TEST(ModelPickerModelTest);
#include "tst_modelpicker.moc"

#include "Scenes.h"

#include "ProviderScenes.h"
#include "app/AppearanceSettings.h"
#include "providers/CustomProviderStore.h"

namespace {

// One shot per text size of reply prose.
QList<CaptureScene::Shot> textSizeShots()
{
    using Size = AppearanceSettings::AppFontSize;
    QList<CaptureScene::Shot> shots;
    for (const auto &[name, size] : {std::pair{"small", Size::Small}, {"medium", Size::Medium}, {"large", Size::Large}})
        shots.append({name, [size] { AppearanceSettings::shared().setFontSize(size); }});
    return shots;
}

// One shot per state of the Tavo page's models card, in the order the card picks them.
QList<CaptureScene::Shot> tavoStateShots()
{
    QList<CaptureScene::Shot> shots;
    for (const QString state : {"loading", "error", "list", "empty"})
        shots.append({state, [state] { ProviderScenes::showTavoState(state); }});
    return shots;
}

// A stored connection of a brand without a known address, for the editor's "edit" shot.
void seedEditedConnection()
{
    CustomProviderConfig config;
    config.id = QUuid::fromString(QStringLiteral("7D3E2C1B-0A9F-4E8D-B7C6-5A4B3C2D1E0F"));
    config.brand = ProviderBrand::meta;
    config.baseURL = QStringLiteral("https://llama.internal.example/v1");
    config.modelIDs = {QStringLiteral("llama-4-maverick"), QStringLiteral("llama-4-scout")};
    config.createdAt = QDateTime::currentDateTimeUtc();
    config.customName = QStringLiteral("Team Llama");
    CustomProviderStore::shared().save(config, QString());
}

} // namespace

namespace CaptureScenes {

const QList<CaptureScene> &all()
{
    static const QList<CaptureScene> scenes{
        {"markdown", "one reply with every kind of line, a table, inline styles and code in six languages",
         QUrl("qrc:/scenes/MarkdownScene.qml"), 820, textSizeShots()},
        {"controls", "every base control in its states: texts, buttons, rows, menu, fields, switches, cards",
         QUrl("qrc:/scenes/ControlsScene.qml"), 820, {{"", {}}}},
        {"settings:tavo", "the Tavo service page: switch, key and its models card loading, failed, listed and empty",
         QUrl("qrc:/scenes/TavoSettingsScene.qml"), 720, tavoStateShots(), ProviderScenes::seedTavoModels},
        {"settings:custom-provider", "a custom connection's page with 500 model ids, favourites and nicknames",
         QUrl("qrc:/scenes/CustomProviderScene.qml"), 720, {{"", {}}}, ProviderScenes::seedCustomProvider},
        {"provider-editor", "the custom provider editor: new, fetching, failed, and editing with advanced settings",
         QUrl("qrc:/scenes/ProviderEditorScene.qml"), 720,
         {{"new", {}}, {"fetching", {}}, {"failed", {}}, {"edit", {}}}, seedEditedConnection},
        {"brand-picker", "the brand dropdown of the editor with its list open",
         QUrl("qrc:/scenes/BrandPickerScene.qml"), 440, {{"open", {}}}},
        {"nickname-sheet", "the sheet that edits a model's nickname",
         QUrl("qrc:/scenes/NicknameSheetScene.qml"), 520, {{"", {}}}},
    };
    return scenes;
}

const CaptureScene *find(const QString &name)
{
    for (const CaptureScene &scene : all()) {
        if (scene.name == name)
            return &scene;
    }
    return nullptr;
}

} // namespace CaptureScenes

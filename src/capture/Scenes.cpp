/*
 * Holds the catalogue of capture scenes and looks one up by name. An entry joins a QML source with
 * its shots and, where needed, a seed function and properties for the scene. Most seeds and steps
 * come from neighbouring namespaces and write to stores shared by the whole process, so a shot can
 * start from what the one before it left. They are kept here as functions: building the catalogue
 * does not call them.
 */
#include "Scenes.h"

#include "DemoProfile.h"
#include "ComposerScenes.h"
#include "ImageScenes.h"
#include "ModelScenes.h"
#include "PluginScenes.h"
#include "ProviderScenes.h"
#include "StatisticsScenes.h"
#include "LocalModelScenes.h"
#include "ServerScenes.h"
#include "WorkspaceScenes.h"
#include "SceneChats.h"
#include "app/AppearanceSettings.h"
#include "app/ChatViewModel.h"
#include "providers/CustomProviderStore.h"
#include "chat/MemoryStore.h"
#include "computer/DesktopControlStore.h"
#include "computer/DesktopTool.h"
#include "views/settings/SettingsPageSwitch.h"

namespace {

// One shot per text size of reply prose.
QList<CaptureScene::Shot> textSizeShots()
{
    using Size = AppearanceSettings::AppFontSize;
    QList<CaptureScene::Shot> shots;
    // The first entry spells out std::pair and so fixes the type for the other two. The size is
    // captured by value because the step is called after the loop has ended.
    for (const auto &[name, size] : {std::pair{"small", Size::Small}, {"medium", Size::Medium}, {"large", Size::Large}})
        shots.append({name, [size] { AppearanceSettings::shared().setFontSize(size); }});
    return shots;
}

// One shot per state of the Tavo page's models card, in the order the card picks them.
QList<CaptureScene::Shot> tavoStateShots()
{
    QList<CaptureScene::Shot> shots;
    // The state is copied into its step for the same reason as the size above. Each call of
    // showTavoState() resets loading, error and list together, so "list" after "error" shows no
    // trace of the error.
    for (const QString state : {"loading", "error", "list", "empty"})
        shots.append({state, [state] { ProviderScenes::showTavoState(state); }});
    return shots;
}

// A stored connection of a brand without a known address, for the editor's "edit" shot.
void seedEditedConnection()
{
    CustomProviderConfig config;
    // A fixed id, so the connection can be named from outside and is the same on each run.
    config.id = QUuid::fromString(QStringLiteral("7D3E2C1B-0A9F-4E8D-B7C6-5A4B3C2D1E0F"));
    config.brand = ProviderBrand::meta;
    config.baseURL = QStringLiteral("https://llama.internal.example/v1");
    config.modelIDs = {QStringLiteral("llama-4-maverick"), QStringLiteral("llama-4-scout")};
    config.createdAt = QDateTime::currentDateTimeUtc();
    config.customName = QStringLiteral("Team Llama");
    CustomProviderStore::shared().save(config, QString());
}

// The demo chats, with `open` choosing what the chat screen shows.
QList<CaptureScene::Shot> demoChatShot(std::function<void(ChatViewModel &)> open)
{
    // The single shot has an empty name. Its step installs the demo chats before it calls `open`,
    // since the callbacks select chats by ids from DemoProfile. `open` is captured by copy,
    // because the parameter is gone by the time the step runs.
    return {{"", [open] {
                 ChatViewModel &chat = ChatViewModel::shared();
                 DemoProfile::install(chat);
                 open(chat);
             }}};
}

// What the settings pages show in their scenes: a few remembered facts.
void seedSettingsContent()
{
    MemoryStore &memory = MemoryStore::shared();
    memory.setEnabled(true);
    // This seed serves many pages, so the facts are added only to an empty memory; otherwise a
    // second call in the same profile would list them twice.
    if (memory.memories().isEmpty()) {
        for (const char *fact : {"Works as a data engineer in Lyon", "Prefers answers with short code examples",
                                 "Is learning Rust on weekends"})
            memory.addManual(QString::fromUtf8(fact));
    }
}

// One scene per settings page: the overlay open at that page.
QList<CaptureScene> settingsScenes()
{
    QList<CaptureScene> scenes;
    // Follows the overlay's own categories, so a page added there gets a scene without a change
    // here.
    for (const QVariant &category : SettingsPageSwitch::mainCategories()) {
        const QString id = category.toMap().value("id").toString();
        // Scenes named "settings:statistics" and "settings:plugins" stand in all(), so making them
        // here too would put the same names in the catalogue twice.
        if (id == "statistics" || id == "plugins")
            continue; // scenes of their own: figures on both tabs, rows closed and open
        // The default for a page is the remembered facts and one unnamed shot without a step; the
        // branches below replace what differs.
        std::function<void()> seed = seedSettingsContent;
        QList<CaptureScene::Shot> shots{{QString(), {}}};
        if (id == QLatin1String("localServer")) {
            shots = ServerScenes::localServerShots();
            // Assigning a new seed drops the default one, so each replacement calls
            // seedSettingsContent() itself before its own part.
            seed = [] {
                seedSettingsContent();
                ServerScenes::chooseFreePort();
            };
        } else if (id == QLatin1String("imageProviders")) {
            seed = [] {
                seedSettingsContent();
                ImageScenes::seedConnections();
            };
        }
        // One QML source serves all the pages, and "selectionId" tells it which to open. The id
        // also makes the name: "localServer" becomes "settings:localServer".
        scenes.append({"settings:" + id, "the settings overlay open at the page \"" + id + "\"",
                       QUrl("qrc:/scenes/SettingsScene.qml"), 1040, shots, seed, {{"selectionId", id}}});
    }
    // Added by hand beside the generated pages, with a name of its own, because it needs desktop
    // control switched on. Neither shot has a step, so only the names "" and "lower" tell the top
    // of the page from its end.
    scenes.append({"settings:computer-on", "the computer-control page switched on, at its top and at its end with "
                                           "the whole permission card",
                   QUrl("qrc:/scenes/SettingsScene.qml"), 1040, {{QString(), {}}, {"lower", {}}},
                   [] { DesktopControlStore::shared().setEnabled(true); }, {{"selectionId", "computer"}}});
    return scenes;
}

} // namespace

namespace CaptureScenes {

// Entries are positional: name, description, QML source, a number, shots, then optionally a seed
// and the scene's properties. Content that must exist before the scene is built belongs in the
// seed, as for "share", whose sheet copies the chat on opening. Content that changes between
// pictures belongs in the steps of the shots.
const QList<CaptureScene> &all()
{
    // Built once, on the first call, and kept until the process ends, which is what lets find()
    // hand out pointers into it. The summary for "dialog-desktop-move" is worked out during that
    // build. One of its paths holds U+202E, which reverses the text after it: drawn raw, "draft",
    // the mark and "fdp.exe" would read "draftexe.pdf". The other path holds a line break in the
    // file name.
    static const QList<CaptureScene> scenes = QList<CaptureScene>{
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
        {"chat-empty", "a new chat: the greeting over the composer",
         QUrl("qrc:/scenes/ChatWindowScene.qml"), 1100, demoChatShot([](ChatViewModel &chat) { chat.startNewChat(); })},
        {"chat-long", "a chat of 500 messages of prose and code, scrolled to its end",
         QUrl("qrc:/scenes/ChatWindowScene.qml"), 1100,
         demoChatShot([](ChatViewModel &chat) { chat.selectConversation(DemoProfile::longChat()); })},
        {"chat-streaming", "a reply half written, with the composer offering stop",
         QUrl("qrc:/scenes/ChatWindowScene.qml"), 1100, demoChatShot([](ChatViewModel &chat) {
             // Must come first: the last message read below is taken from the chat selected here.
             chat.selectConversation(DemoProfile::unfinishedChat());
             // Only the flag is set, and no reply is requested, so the half-written text stays as
             // it is for the picture.
             chat.setIsGenerating(true);
             // Names the message that counts as being typed. last() needs a list that is not
             // empty, so the unfinished chat must hold at least one message.
             chat.setActiveTypingMessageId(chat.messages().last().id);
         })},
        // The main window's dialogs, each open over a page.
        {"dialog-delete-chat", "the delete-chat dialog naming a long chat title",
         QUrl("qrc:/scenes/DeleteChatDialogScene.qml"), 760, {{"", {}}}},
        {"dialog-rename-chat", "the rename-chat dialog with the current title",
         QUrl("qrc:/scenes/RenameChatDialogScene.qml"), 760, {{"", {}}}},
        {"dialog-delete-all-chats", "the delete-all-chats dialog",
         QUrl("qrc:/scenes/DeleteAllChatsDialogScene.qml"), 760, {{"", {}}}},
        {"dialog-new-project", "the new-project dialog, empty",
         QUrl("qrc:/scenes/NewProjectDialogScene.qml"), 760, {{"", {}}}},
        {"dialog-rename-project", "the rename-project dialog with the current name",
         QUrl("qrc:/scenes/RenameProjectDialogScene.qml"), 760, {{"", {}}}},
        {"dialog-delete-project", "the delete-project dialog",
         QUrl("qrc:/scenes/DeleteProjectDialogScene.qml"), 760, {{"", {}}}},
        {"dialog-run-confirmation", "the confirmation before generated code runs",
         QUrl("qrc:/scenes/RunConfirmationDialogScene.qml"), 760, {{"", {}}}},
        {"dialog-mcp-call-confirmation", "the confirmation before a service's tool is called, with its arguments",
         QUrl("qrc:/scenes/MCPCallConfirmationDialogScene.qml"), 760, {{"", {}}}},
        {"dialog-desktop-call-confirmation", "the confirmation before a shell command runs on the computer",
         QUrl("qrc:/scenes/DesktopCallConfirmationDialogScene.qml"), 760, {{"", {}}}},
        {"dialog-desktop-move", "the confirmation before a move: both long paths whole, a hidden character escaped",
         QUrl("qrc:/scenes/DesktopMoveDialogScene.qml"), 760, {{"", {}}}, {},
         {{"summary", DesktopTools::confirmationSummary(
                          DesktopTool::move_item,
                          {{"from", "/home/dana/Documents/Clients/Northwind Traders/2026/Quarterly reports/"
                                    "Q3 review – final draft\u202Efdp.exe"},
                           {"to", "/home/dana/Archive/Clients/Northwind Traders/2026/Quarterly reports/Q3\nreview.pdf"}})}}},
        {"reply-kinds", "every kind of message cell: bubbles, replies with reasoning, chips, file cards, tool "
                        "results, an error, an image, captions, context badges and provider badges",
         QUrl("qrc:/scenes/ReplyKindsScene.qml"), 820, {{"", {}}},
         [] { ImageScenes::storeSunsetAs(QStringLiteral("reply-kinds-sunset.png")); }},
        {"picker", "the model picker open: groups, a favourite, a nickname, vision and PRO marks, then a search",
         QUrl("qrc:/scenes/ModelPickerScene.qml"), 520, ModelScenes::pickerShots()},
        {"picker-error", "the model picker after a failed fetch: custom models still listed, then nothing listed",
         QUrl("qrc:/scenes/ModelPickerScene.qml"), 520, ModelScenes::pickerErrorShots()},
        {"settings:plugins", "the plugins page: rows closed, then open while connected with tools, connected without "
                             "any, connecting, failed, asking for a client id, waiting for a token and offering a sign-in",
         QUrl("qrc:/scenes/PluginsSettingsScene.qml"), 720, {{"collapsed", {}}, {"expanded", {}}},
         PluginScenes::seedConnections},
        {"settings:plugins-oauth", "the plugins page's browser sign-ins open: waiting for the browser, failed, asking for "
                                   "a client id and connected",
         QUrl("qrc:/scenes/PluginsOAuthScene.qml"), 720, {{"", {}}}, PluginScenes::seedSignIns},
        {"compare", "model comparison: empty, three columns mid-stream, finished with one failure",
         QUrl("qrc:/scenes/ModelCompareScene.qml"), 1100, ModelScenes::compareShots()},
        // The workspace panel.
        {"workspace", "the workspace panel: tree, tabs, a program being written with its cursor, a run's console",
         QUrl("qrc:/scenes/WorkspaceScene.qml"), 440, {{"", {}}}, WorkspaceScenes::seedProjectBeingWritten},
        {"workspace-preview", "the workspace panel showing a site in the live preview",
         QUrl("qrc:/scenes/WorkspacePreviewScene.qml"), 440, {{"", WorkspaceScenes::waitForPreviewPage}},
         WorkspaceScenes::seedSite},
        {"sidebar", "the sidebar with pinned chats, one project unfolded, others folded, and several date titles",
         QUrl("qrc:/scenes/SidebarScene.qml"), 240, {{"", &SceneChats::seed}}},
        {"palette", "the search palette with a query that finds chats, settings, models and themes",
         QUrl("qrc:/scenes/PaletteScene.qml"), 800, {{"", &SceneChats::seed}}},
        // The sheet takes its copy of the chat as it opens: the chats are there before it is built.
        {"share", "the share sheet of a chat", QUrl("qrc:/scenes/ShareScene.qml"), 800,
         {{"", {}, SceneChats::shareSheetMissing}}, &SceneChats::seed},
        {"share-chat", "the main window on a chat with replies, its share sheet open over the chat screen",
         QUrl("qrc:/scenes/ShareChatScene.qml"), 1100, demoChatShot([](ChatViewModel &chat) {
             // The scene opens the sheet over the current chat, so this step chooses one whose
             // replies are worth sharing, after demoChatShot() has installed it.
             chat.selectConversation(DemoProfile::shareableChat());
         })},
        {"projects", "the projects page with its grid of folder cards", QUrl("qrc:/scenes/ProjectsScene.qml"), 820,
         {{"", &SceneChats::seed}}},
        {"projects-empty", "the projects page before any project exists", QUrl("qrc:/scenes/ProjectsScene.qml"), 820,
         {{"", {}}}},
        {"project-detail", "a project's page with its chats", QUrl("qrc:/scenes/ProjectDetailScene.qml"), 720,
         {{"", &SceneChats::seed}}},
        {"brand-marks", "the maker's mark at several sizes and the product's wordmark",
         QUrl("qrc:/scenes/BrandMarksScene.qml"), 420, {{"", {}}}},
        // Image generation.
        {"image-provider-editor", "the image connection editor: a new cloud API, a local server, an edit",
         QUrl("qrc:/scenes/ImageProviderEditorScene.qml"), 720, {{"new", {}}, {"local", {}}, {"edit", {}}},
         ImageScenes::seedConnections},
        {"chat-generated-image", "a chat whose reply is a generated picture, and a picture still being made",
         QUrl("qrc:/scenes/ChatWindowScene.qml"), 1100, ImageScenes::generatedPictureShot()},
        {"composer", "the composer empty, with a long draft, with its menu open and with pending attachments, "
                     "under a sent message's picture and file", QUrl("qrc:/scenes/ComposerScene.qml"), 820,
         ComposerScenes::shots()},
        // The statistics page and the live overlay.
        {"settings:statistics", "the statistics page with two weeks of usage: the Usage tab, then the Cost tab",
         QUrl("qrc:/scenes/StatisticsScene.qml"), 1040, StatisticsScenes::pageShots(), StatisticsScenes::seedUsage},
        {"chat-with-overlay", "a chat with the live statistics overlay in its corner",
         QUrl("qrc:/scenes/ChatWindowScene.qml"), 1100, StatisticsScenes::overlayShots()},
        {"update-banner", "the update banner offered with notes, downloading before and after its size is known, "
                          "installing, restarting, and failed", QUrl("qrc:/scenes/UpdateBannerScene.qml"), 920,
         {{"", {}}}},
    } + settingsScenes() + LocalModelScenes::scenes();
    // The entries written out above come first, then the settings pages, then the local model
    // scenes.
    return scenes;
}

// Gives null for an unknown name, so callers must test the result. The pointer leads into the
// static list of all() and stays valid while the process runs; the caller does not own it.
const CaptureScene *find(const QString &name)
{
    for (const CaptureScene &scene : all()) {
        // The whole name must match, letter case and prefix included: "tavo" does not find
        // "settings:tavo". If two scenes shared a name, the earlier one would be returned and the
        // later could not be reached this way.
        if (scene.name == name)
            return &scene;
    }
    return nullptr;
}

} // namespace CaptureScenes

/*
 * Builds the shot lists for the model picker and model comparison scenes. Picker steps mostly
 * write to the shared stores, while the search and comparison steps look up an object in a window
 * already on screen and drive it directly. Shots in a list build on one another: the search
 * filters the models that the opening shot stored, and the second error shot relies on the empty
 * list and error text left by the first. A shot may also carry a check that tells what its picture
 * still lacks.
 */
#include "ModelScenes.h"

#include "app/ChatViewModel.h"
#include "chat/CompareViewModel.h"
#include "providers/CustomProviderStore.h"
#include "providers/ModelPreferencesStore.h"
#include "views/models/ModelPickerModel.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

// The first object of type T (with that name, when one is given) in the item tree of the scene's windows:
// the scene's root item has no QObject parent, so the tree of items is walked.
template <typename T>
T *inItem(QQuickItem *item, const QString &name)
{
    // With an empty name the type alone decides; otherwise an item of the right type but another
    // name is passed over and the walk goes on.
    if (auto *found = qobject_cast<T *>(item); found && (name.isEmpty() || item->objectName() == name))
        return found;
    // Looks at direct QObject children only, which finds objects that are not items, such as a
    // view model; the recursion below covers the deeper levels.
    if (T *found = item->findChild<T *>(name, Qt::FindDirectChildrenOnly))
        return found;
    // Depth first: a match deep in an earlier child wins over a shallow one in a later child.
    for (QQuickItem *child : item->childItems())
        if (T *found = inItem<T>(child, name))
            return found;
    return nullptr;
}

// Searches the Quick windows in turn and gives null when none holds a match, so callers must test
// the result before use.
template <typename T>
T *onScreen(const QString &name = QString())
{
    for (QWindow *window : QGuiApplication::topLevelWindows())
        if (auto *quick = qobject_cast<QQuickWindow *>(window))
            if (T *found = inItem<T>(quick->contentItem(), name))
                return found;
    return nullptr;
}

APIModel model(const QString &id, const QString &name, std::optional<QString> tier = std::nullopt)
{
    return {id, name, QStringLiteral("text"), std::move(tier)};
}

// The id is the same on each call, so pickerErrorShots() can remove by router().id the connection
// that an earlier call saved.
CustomProviderConfig router()
{
    CustomProviderConfig config;
    config.id = QUuid("{6F1C2B7E-3A44-4C1D-9E2B-5B7A8C9D0E1F}");
    config.brand = ProviderBrand::openRouter;
    config.baseURL = QStringLiteral("https://router.example/v1");
    config.modelIDs = {QStringLiteral("meta-llama/llama-4-maverick"), QStringLiteral("qwen/qwen3-coder")};
    config.createdAt = QDateTime(QDate(2026, 1, 5), QTime(9, 0), Qt::UTC);
    config.customName = QStringLiteral("Team Router");
    return config;
}

void seedModels()
{
    ChatViewModel &chat = ChatViewModel::shared();
    // The two tiers differ in letter case, "premium" and "Premium", so the picture covers both
    // spellings.
    chat.setAvailableModels({model("gpt-5.5", "GPT-5.5", QStringLiteral("premium")),
                             model("claude-sonnet-4.5", "Claude Sonnet 4.5"),
                             model("gemini-2.5-pro", "Gemini 2.5 Pro", QStringLiteral("Premium")),
                             model("deepseek-chat", "DeepSeek V3"), model("kimi-k2.6", "Kimi K2.6")});
    chat.setTavoImageModels({{QStringLiteral("tavo-image-1"), QStringLiteral("Tavo Image"), QStringLiteral("image"), std::nullopt}});
    CustomProviderStore::shared().save(router(), QString());
    ModelPreferencesStore &preferences = ModelPreferencesStore::shared();
    // toggleFavorite() flips the mark, so without this test a second seeding would take the
    // favourite away again.
    if (!preferences.favoriteIDs().contains("claude-sonnet-4.5"))
        preferences.toggleFavorite("claude-sonnet-4.5");
    preferences.setNickname(QStringLiteral("DeepSeek (fast)"), "deepseek-chat");
    // Selected after the list is set, so that the id is among the available models by then.
    chat.selectModel("gpt-5.5");
}

void search(const QString &text)
{
    // The picker model is reached through the button's "picker" property. If the button is absent
    // or the property holds another type, nothing happens.
    if (QQuickItem *button = onScreen<QQuickItem>("scenePickerButton"))
        if (auto *picker = button->property("picker").value<ModelPickerModel *>())
            picker->setSearchText(text);
}

void stream(CompareSlot *slot, const QString &text, bool finished, double seconds)
{
    // No time is waited for: the end is worked out from the start, so 3.2 seconds becomes start
    // plus 3200 ms. An unfinished slot is left as append() leaves it.
    const auto start = CompareSlot::Clock::now();
    slot->begin(start);
    slot->append(text);
    if (finished)
        slot->finish(start + std::chrono::milliseconds(qint64(seconds * 1000)));
}

void compare(bool finished)
{
    ChatViewModel::shared().setAvailableModels({model("gpt-5.5", "GPT-5.5"), model("claude-sonnet-4.5", "Claude Sonnet 4.5"),
                                                model("gemini-2.5-pro", "Gemini 2.5 Pro")});
    // The view model belongs to the scene, so it is missing until that is on screen; the models
    // above are stored even then.
    CompareViewModel *vm = onScreen<CompareViewModel>();
    if (!vm)
        return;
    // Clears the columns of an earlier shot, so that indexes 0 to 2 below mean the three models
    // added here.
    while (vm->slotCount() > 0)
        vm->removeSlot(0);
    for (const char *id : {"gpt-5.5", "claude-sonnet-4.5", "gemini-2.5-pro"})
        vm->addSlot(QString::fromLatin1(id));
    vm->setPrompt(QStringLiteral("Explain in three sentences why the sky is blue."));
    const QString rayleigh = QStringLiteral(
        "Sunlight is made of every colour, and air molecules scatter short blue wavelengths far more strongly "
        "than long red ones. This Rayleigh scattering sends blue light across the whole sky, so it reaches "
        "your eyes from every direction. At sunset the light crosses more air, the blue is scattered away, "
        "and the reds and oranges remain.");
    // Mid-stream the first two columns hold 140 and 60 characters; finished, they hold the whole
    // text and its first 220.
    stream(vm->slotAt(0), finished ? rayleigh : rayleigh.left(140), finished, 3.2);
    stream(vm->slotAt(1), finished ? rayleigh.left(220) : rayleigh.left(60), finished, 2.1);
    // The third column begins without text and is not finished here in either case: mid-stream it
    // stays waiting, otherwise fail() ends it.
    stream(vm->slotAt(2), QString(), false, 0);
    if (finished)
        vm->slotAt(2)->fail(QStringLiteral("API error — check your key and model availability."));
}

// The shown replies that have text, under `item`.
int shownReplies(const QQuickItem *item)
{
    // The condition adds 1 or 0. isVisible() also takes the parents into account, so a reply
    // inside a hidden column does not count.
    int shown = item->objectName() == u"compareReply" && item->isVisible() && !item->property("text").toString().isEmpty();
    for (const QQuickItem *child : item->childItems())
        shown += shownReplies(child);
    return shown;
}

// What a shot of replies that stream lacks until the columns show the text that has come.
QString streamingRepliesNotShown(QQuickItem *root)
{
    // Two, not three, because compare(false) gives the third column no text. An empty result means
    // nothing is lacking.
    return shownReplies(root) < 2 ? QStringLiteral("the two replies that have begun") : QString();
}

} // namespace

namespace ModelScenes {

QList<CaptureScene::Shot> pickerShots()
{
    // "gem" is the start of the seeded "Gemini 2.5 Pro" and of its id.
    return {{"open", seedModels}, {"search", [] { search(QStringLiteral("gem")); }}};
}

QList<CaptureScene::Shot> pickerErrorShots()
{
    // The second step removes just the custom connection; the empty model list and the load error
    // stay from the first.
    return {{"custom-still-listed",
             [] {
                 CustomProviderStore::shared().save(router(), QString());
                 ChatViewModel &chat = ChatViewModel::shared();
                 chat.setAvailableModels({});
                 chat.setModelsLoadError(QStringLiteral("Could not load models from the Tavo API."));
             }},
            {"nothing-listed", [] { CustomProviderStore::shared().remove(router().id); }}};
}

QList<CaptureScene::Shot> compareShots()
{
    // "empty" has no step and shows the comparison as the scene builds it.
    return {{"empty", nullptr},
            {"streaming", [] { compare(false); }, streamingRepliesNotShown},
            {"finished", [] { compare(true); }}};
}

} // namespace ModelScenes

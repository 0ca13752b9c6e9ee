/*
 * Fills a chat view model with made-up chats and projects and keeps the ids of three chats for
 * scenes to open. install() waits for the stored conversations, creates two projects, then passes
 * lists of messages to addChat(), which starts, fills and saves one chat at a time. Small builders
 * give questions, replies and tool results the fields that set them apart. The three getters
 * return null ids until install() has run, and the long chat's id also marks the work as done.
 */
#include "DemoProfile.h"

#include "agent/AgentToolExecutor.h"
#include "app/ChatViewModel.h"

#include <QDateTime>

namespace {

// Has to stay above photosReply, which uses it while the constants here are initialised in the
// order they are written.
const QString fence = QStringLiteral("```");
const QString demoModel = QStringLiteral("demo-large");
const QString modelName = QStringLiteral("Demo Large");

QUuid s_longChat;
QUuid s_unfinishedChat;
QUuid s_shareableChat;

ChatMessage question(const QString &text, const QList<MessageAttachment> &attachments = {})
{
    return ChatMessage{.content = text, .isUser = true, .attachments = attachments};
}

ChatMessage reply(const QString &text)
{
    // The start is set 2.4 s before the end, so the reply carries a duration. The token count is a
    // quarter of the text's length, rounded down: 47 characters give 11 tokens.
    const QDateTime end = QDateTime::currentDateTimeUtc();
    return ChatMessage{.content = text,
                       .isUser = false,
                       .modelId = demoModel,
                       .modelName = modelName,
                       .generationStartTime = end.addMSecs(-2400),
                       .generationEndTime = end,
                       .generatedTokenCount = text.size() / 4};
}

ChatMessage toolResults(const QString &sections)
{
    // The header comes from the executor itself, so these results begin the way it defines them.
    return ChatMessage{.content = AgentToolExecutor::resultsHeader() + sections, .isUser = false, .isToolResult = true};
}

// One chat with `messages`, saved, in `project` when given.
QUuid addChat(ChatViewModel &chat, const QList<ChatMessage> &messages, std::optional<QUuid> project = std::nullopt)
{
    chat.startNewChat(project);
    for (const ChatMessage &message : messages)
        chat.appendMessage(message);
    chat.saveMessages();
    // The id is dereferenced unchecked, so a conversation must be current once the messages are
    // saved.
    return *chat.currentConversationId();
}

const QString lisbonReply = QStringLiteral(
    "## Two days in Lisbon\n\nA plan that keeps the walking **between hills** short:\n\n"
    "1. *Saturday morning*: Alfama and the castle, before the crowds\n"
    "2. *Saturday afternoon*: tram 28 to Estrela, then the riverside\n"
    "3. *Sunday*: Belém — the monastery, the tower and `pastéis` at the old bakery\n\n"
    "| Stop | Time | Ticket |\n|:--|:-:|--:|\n| Castle | 2 h | €15 |\n| Monastery | 1.5 h | €18 |\n| Tram 28 | 40 min | €3.10 |\n\n"
    "> Buy a day pass for the trams: it pays for itself after three rides.\n");

// Each `%1` becomes the code fence, at both ends of both blocks, so the script must hold no other
// `%` followed by a digit.
const QString photosReply = QStringLiteral(
    "This script shrinks every photo in a folder so its longer side is at most 1600 pixels:\n\n"
    "%1python path=resize_photos.py\nfrom pathlib import Path\nfrom PIL import Image\n\n"
    "def resize_all(folder: Path, longest: int = 1600) -> int:\n    count = 0\n"
    "    for path in sorted(folder.glob(\"*.jpg\")):\n        with Image.open(path) as image:\n"
    "            image.thumbnail((longest, longest))\n            image.save(path.with_stem(path.stem + \"-small\"))\n"
    "        count += 1\n    return count\n\nif __name__ == \"__main__\":\n    print(resize_all(Path(\"photos\")), \"photos resized\")\n%1\n\n"
    "Let me run it on the sample folder:\n\n%1ovri:run path=resize_photos.py\n%1\n").arg(fence);

const QString gardenReply = QStringLiteral(
    "### Spring sowing\n\n- **Tomatoes**: indoors in March, out after the last frost\n- **Beans**: straight into the bed in May\n"
    "- **Lettuce**: every two weeks from April, for a steady supply\n\nKeep the beds *30 cm* apart so you can reach the middle.");

// Replies of the long chat: prose of every kind, then code, in turn.
QString longReply(int n)
{
    // Remainder 1 gives code, 0 and 2 give prose: 0 is prose, 1 code, 2 and 3 prose, 4 code. The
    // arguments must keep their order, since arg() fills the lowest-numbered marker left: first n,
    // then the fence.
    if (n % 3 == 1)
        return QStringLiteral("Here is step %1 as code:\n\n%2javascript\nfunction step%1(items) {\n"
                              "  return items.filter(item => item.size > %1).map(item => item.name);\n}\n%2\n")
            .arg(n)
            .arg(fence);
    return QStringLiteral("### Part %1\n\nThe **short** answer is yes; the longer one depends on `size` and on how often "
                          "the list changes.\n\n- keep the sorted copy\n- update it *in place*\n- measure before and after\n")
        .arg(n);
}

} // namespace

void DemoProfile::install(ChatViewModel &chat)
{
    if (!s_longChat.isNull())
        return;
    chat.waitForConversationsLoaded();
    const Project garden = chat.createProject(QStringLiteral("Garden planner"));
    const Project site = chat.createProject(QStringLiteral("Website relaunch"));

    addChat(chat, {question("What should I sow first this spring?"), reply(gardenReply)}, garden.id);
    addChat(chat, {question("How deep should the raised beds be?"), reply("Around **30 cm** is enough for most vegetables.")},
            garden.id);
    addChat(chat, {question("Draft a launch checklist for the new site."),
                   reply("- [x] Redirects from the old addresses\n- [ ] Image sizes\n- [ ] A last look on a phone")},
            site.id);

    QList<ChatMessage> longMessages;
    // 250 rounds of a question and a reply make the 500 messages; addChat() saves them once, after
    // the last.
    for (int n = 0; n < 250; ++n) {
        longMessages << question(QStringLiteral("Question %1: how would you do step %1?").arg(n));
        longMessages << reply(longReply(n));
    }
    s_longChat = addChat(chat, longMessages);

    // Both records are built by hand instead of imported: nothing here writes files under these
    // stored names.
    const MessageAttachment photo{QUuid::createUuid(), QStringLiteral("holiday-beach.jpg"), AttachmentKind::image,
                                  QStringLiteral("missing-holiday-beach.jpg")};
    const MessageAttachment notes{QUuid::createUuid(), QStringLiteral("packing-list.pdf"), AttachmentKind::file,
                                  QStringLiteral("missing-packing-list.pdf")};
    addChat(chat, {question("Which of these should I bring?", {photo, notes}),
                   reply("Bring the **light jacket** from the list; the beach photo suggests warm days.")});

    const QUuid photos = addChat(chat, {question("Write a script that resizes my holiday photos."), reply(photosReply),
                                        toolResults("### run resize_photos.py\nexit code 0\n12 photos resized"),
                                        reply("Done: **12 photos** were resized and saved beside the originals.")});
    // This toggles, so it pins only because the chat is new.
    chat.togglePinned(photos);

    // Half of the text ends inside the third list item, before the table.
    s_unfinishedChat = addChat(chat, {question("Plan a weekend in Lisbon."), reply(lisbonReply.left(lisbonReply.size() / 2))});
    s_shareableChat = addChat(chat, {question("Plan a weekend in Lisbon for two."), reply(lisbonReply)});
}

QUuid DemoProfile::longChat()
{
    return s_longChat;
}

QUuid DemoProfile::unfinishedChat()
{
    return s_unfinishedChat;
}

QUuid DemoProfile::shareableChat()
{
    return s_shareableChat;
}
